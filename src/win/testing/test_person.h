// The stand-in the test hooks install in every test platform, alike on both backends: it
// records what the program asks, gives the test's answers, runs the test's actions on the
// real dialogs and injects the test's faults. A platform reset makes a new one.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/seam/stand_in.h"
#include "win/testing.h"

namespace win::testing {

using seam::Fault;
using seam::FileChoice;
using seam::RealDialog;

class TestPerson final : public seam::StandIn {
  public:
    std::optional<int> AnswerMessageBox(const MessageBoxRecord& box) override;
    std::optional<FileChoice> AnswerFileDialog(const FileDialogRecord& dialog) override;
    std::optional<PrintAnswer> AnswerPrintDialog(const PrintDialogRecord& dialog) override;
    bool Watches(RealDialog kind) const override;
    void Shown(RealDialog kind, HWND dialog, void* native) override;
    void HelpAsked(const HelpRecord& request) override;
    void PageSpooled(int page) override;
    void PrintJobEnded(const PrintJobRecord& job) override;
    bool Fails(Fault fault) override;
    std::optional<std::size_t> ListboxCapacity() const override;
    std::optional<LONG> DialogBaseUnits() const override;

    // What a backend's hook does with the next real dialog of the kind once it shows.
    using ShownAction = std::function<void(HWND dialog, void* native)>;
    void WhenShown(RealDialog kind, ShownAction action);

    // The test's answers and faults.
    std::optional<int> messageBoxAnswer;
    FileDialogAnswer fileDialogAnswer;
    std::optional<std::vector<PrintAnswer>> printAnswers;  // in turn, then Cancel
    std::size_t printAnswersGiven = 0;
    std::function<void(int page)> pageSpooled;
    std::optional<std::size_t> listboxCapacity;
    std::optional<LONG> baseUnits;
    std::array<bool, 3> failing{};  // by Fault

    // What the program asked.
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<PrintDialogRecord> printDialogs;
    std::vector<PrintJobRecord> printJobs;
    std::vector<HelpRecord> helpRequests;

  private:
    std::array<ShownAction, 3> shown_;  // by RealDialog
};

// The stand-in of the running test platform: each backend's hooks keep it with their platform.
TestPerson& CurrentPerson();

}  // namespace win::testing

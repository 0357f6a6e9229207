// The test's stand-in for the person, and the hooks that both backends offer alike through it.

#include "win/testing/test_person.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win::testing {

// ---- The stand-in --------------------------------------------------------------------------

std::optional<int> TestPerson::AnswerMessageBox(const MessageBoxRecord& box) {
    // With no answer set, the box is not recorded either, unlike the file and print dialogs below,
    // which are recorded first.
    if (!messageBoxAnswer) return std::nullopt;
    messageBoxes.push_back(box);
    // The answer stays set, so later boxes get the same one.
    return messageBoxAnswer;
}

std::optional<FileChoice> TestPerson::AnswerFileDialog(const FileDialogRecord& dialog) {
    fileDialogs.push_back(dialog);
    // A copy: the answer may give the next answers, in place of itself.
    const FileDialogAnswer answer = fileDialogAnswer;
    // An empty result means no answer function is set; a nullopt from the function itself comes
    // back inside a FileChoice instead.
    if (!answer) return std::nullopt;
    return FileChoice{answer(dialog)};
}

std::optional<PrintAnswer> TestPerson::AnswerPrintDialog(const PrintDialogRecord& dialog) {
    printDialogs.push_back(dialog);
    if (!printAnswers) return std::nullopt;
    // A used-up list still answers, with a default PrintAnswer: after two entries the third call
    // gets it and the count stays 2.
    if (printAnswersGiven >= printAnswers->size()) return PrintAnswer{};
    return (*printAnswers)[printAnswersGiven++];
}

bool TestPerson::Watches(RealDialog kind) const {
    return shown_[static_cast<std::size_t>(kind)] != nullptr;
}

void TestPerson::Shown(RealDialog kind, HWND dialog, void* native) {
    // The slot is emptied before the action runs, so an action runs once and may itself call
    // WhenShown for the same kind without its successor being lost.
    if (const ShownAction action = std::exchange(shown_[static_cast<std::size_t>(kind)], nullptr))
        action(dialog, native);
}

void TestPerson::WhenShown(RealDialog kind, ShownAction action) {
    shown_[static_cast<std::size_t>(kind)] = std::move(action);
}

void TestPerson::HelpAsked(const HelpRecord& request) {
    helpRequests.push_back(request);
}

void TestPerson::PageSpooled(int page) {
    // Runs a copy, so the action may replace pageSpooled while it runs; it stays set for later
    // pages.
    if (const std::function<void(int)> action = pageSpooled) action(page);
}

void TestPerson::PrintJobEnded(const PrintJobRecord& job) {
    printJobs.push_back(job);
}

bool TestPerson::Fails(Fault fault) {
    // Asking clears the flag, so one request makes one call fail.
    return std::exchange(failing[static_cast<std::size_t>(fault)], false);
}

std::optional<LONG> TestPerson::DialogBaseUnits() const {
    return baseUnits;
}

std::optional<std::size_t> TestPerson::ListboxCapacity() const {
    return listboxCapacity;
}

// ---- Message boxes, file and print dialogs -------------------------------------------------

void AnswerMessageBoxes(int answer) {
    CurrentPerson().messageBoxAnswer = answer;
}

// The reference is to the live list: later boxes appear in it, and a platform reset ends it.
const std::vector<MessageBoxRecord>& MessageBoxes() {
    return CurrentPerson().messageBoxes;
}

void ClearMessageBoxes() {
    CurrentPerson().messageBoxes.clear();
}

void AnswerFileDialogs(FileDialogAnswer answer) {
    CurrentPerson().fileDialogAnswer = std::move(answer);
}

void AnswerFileDialogs(std::vector<std::optional<std::string>> answers) {
    auto queue = std::make_shared<std::vector<std::optional<std::string>>>(std::move(answers));
    // AnswerFileDialog copies the function before each call, so a position held by value would
    // start at 0 every time; the copies share this one.
    auto next = std::make_shared<std::size_t>(0);
    AnswerFileDialogs([queue, next](const FileDialogRecord&) -> std::optional<std::string> {
        if (*next >= queue->size()) return std::nullopt;
        return (*queue)[(*next)++];
    });
}

const std::vector<FileDialogRecord>& FileDialogs() {
    return CurrentPerson().fileDialogs;
}

void AnswerPrintDialogs(std::vector<PrintAnswer> answers) {
    TestPerson& person = CurrentPerson();
    person.printAnswers = std::move(answers);
    // Without this, a new list of two set after two answers were given would count as used up at
    // once.
    person.printAnswersGiven = 0;
}

const std::vector<PrintDialogRecord>& PrintDialogs() {
    return CurrentPerson().printDialogs;
}

const std::vector<PrintJobRecord>& PrintJobs() {
    return CurrentPerson().printJobs;
}

void WhenPageSpooled(std::function<void(int page)> action) {
    CurrentPerson().pageSpooled = std::move(action);
}

// ---- Help, faults, list boxes --------------------------------------------------------------

const std::vector<HelpRecord>& HelpRequests() {
    return CurrentPerson().helpRequests;
}

void FailNextGlobalAlloc() {
    // A flag, not a count: two calls before the next allocation still fail only one.
    CurrentPerson().failing[static_cast<std::size_t>(Fault::GlobalAlloc)] = true;
}

void FailNextGlobalLock() {
    CurrentPerson().failing[static_cast<std::size_t>(Fault::GlobalLock)] = true;
}

void FailNextOpenClipboard() {
    CurrentPerson().failing[static_cast<std::size_t>(Fault::OpenClipboard)] = true;
}

void SetListboxCapacity(std::size_t lines) {
    CurrentPerson().listboxCapacity = lines;
}

// ---- Waiting -------------------------------------------------------------------------------

bool RunUntil(const std::function<bool()>& done, int ms, const Deliver& deliver) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Messages are delivered before the first check, so even a wait of 0 ms gives the
        // condition one chance.
        RunUntilIdle(deliver);
        if (done()) return true;
        // Checked after done(), so a condition met in the last turn still counts, even slightly
        // past the deadline.
        if (std::chrono::steady_clock::now() >= end) return false;
        // Short turns: the wait ends soon after the timer that brings it.
        RunFor(5, deliver);
    }
}

}  // namespace win::testing

// The test hooks that both platforms build on their own answers alike.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/testing.h"

namespace win::testing {

void AnswerFileDialogs(std::vector<std::optional<std::string>> answers) {
    auto queue = std::make_shared<std::vector<std::optional<std::string>>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    AnswerFileDialogs([queue, next](const FileDialogRecord&) -> std::optional<std::string> {
        if (*next >= queue->size()) return std::nullopt;
        return (*queue)[(*next)++];
    });
}

}  // namespace win::testing

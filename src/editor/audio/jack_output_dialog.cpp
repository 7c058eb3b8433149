/*
 * Keeps the left and right choices as positions in one shared list and converts them to and from
 * the driver's ports: none for automatic, one for both sides, or left then right.
 */
#include "editor/audio/jack_output_dialog.h"

#include <algorithm>

namespace vantor {

JackOutputDialog::JackOutputDialog(const std::vector<std::string>& stored, std::vector<std::string> offered)
    : serverRuns_(!offered.empty()) {
    choices_.emplace_back(AUTOMATIC);
    choices_.insert(choices_.end(), offered.begin(), offered.end());
    if (!stored.empty()) {
        choice_[LEFT] = indexOf(stored[0]);
        choice_[RIGHT] = indexOf(stored.size() > 1 ? stored[1] : stored[0]);
    }
}

int32_t JackOutputDialog::indexOf(const std::string& port) {
    // The search skips entry 0, which is the automatic choice and not a port. An unknown port is
    // appended at the end, so positions already handed out stay valid.
    auto found = std::find(choices_.begin() + 1, choices_.end(), port);
    if (found == choices_.end()) found = choices_.insert(choices_.end(), port);
    return static_cast<int32_t>(found - choices_.begin());
}

void JackOutputDialog::choose(Side s, int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(choices_.size())) choice_[s] = index;
}

std::vector<std::string> JackOutputDialog::accept() const {
    const int32_t left = choice_[LEFT], right = choice_[RIGHT];
    if (left == 0 && right == 0) return {};
    // With left 0 and right 2, the result is the single port at position 2.
    if (left == 0 || right == 0 || left == right) return {choices_[static_cast<size_t>(left ? left : right)]};
    return {choices_[static_cast<size_t>(left)], choices_[static_cast<size_t>(right)]};
}

} // namespace vantor

#pragma once
#include <string>
#include <string_view>

namespace vantor {

enum class MessageStyle { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButton { Ok, Cancel, Yes, No, Save, Discard };

// Where the system's message boxes go: a dialog in the studio, standard error in the command-line tool,
// a record in tests. Called on the user-interface thread.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageButton show(std::string_view text, std::string_view caption,
                               MessageStyle style = MessageStyle::Ok, MessageIcon icon = MessageIcon::None) = 0;
    // A message with what it concerns and why ("song.vnt: No such file or directory"). The studio shows
    // its own text alone; the command-line tool adds the detail on the same line.
    virtual MessageButton showWithDetail(std::string_view text, std::string_view detail, std::string_view caption,
                                         MessageStyle style = MessageStyle::Ok, MessageIcon icon = MessageIcon::None) {
        (void)detail;
        return show(text, caption, style, icon);
    }
};

// Answers every message with the default button and shows nothing.
class SilentMessages final : public MessageSink {
public:
    MessageButton show(std::string_view, std::string_view, MessageStyle style, MessageIcon) override;
};

// printf-style formatting of a message text into a std::string (never throws; cut at 4095 characters).
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vantor

// Writes the demo song: vantor-demo-song OUTPUT.vnt
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "arrangement.h"
#include "app/core/long_lived_objects.h"
#include "demo_graph.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "instruments.h"

namespace {
// Messages go to standard error as "caption: text".
class StderrMessages final : public vantor::MessageSink {
public:
    vantor::MessageButton show(std::string_view text, std::string_view caption, vantor::MessageStyle,
                               vantor::MessageIcon) override {
        // A string_view need not end in a null character, so each length is passed as the
        // precision.
        std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
        // Nobody is there to answer, so a question counts as confirmed too.
        return vantor::MessageButton::Ok;
    }
};
} // namespace

// Returns 0 once the song is saved, 1 when saving fails and 2 for a wrong argument count.
int main(int argc, char** argv) {
    using namespace vantor;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-demo-song OUTPUT.vnt\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code ec;
    // A bare file name has no parent folder to create. With the error_code overload a file-system
    // error does not throw, and saveSong then decides the outcome.
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);

    // Declared before studio, which is built with it, and so destroyed after it.
    StderrMessages messages;
    Studio studio(messages);
    Song& song = studio.song();
    setText(song.title, "Glass Harbour");
    setText(song.author, "Vantor demo");
    setText(song.comments, "Four Samplers through a swept 2p Filter, Distortion, Gainer, Flanger and Delay.");
    demo::addInstruments(song);
    demo::buildGraph(song);
    demo::writeArrangement(song);
    if (!saveSong(song, output.string())) return 1;
    std::printf("%s\n", output.string().c_str());
    return 0;
}

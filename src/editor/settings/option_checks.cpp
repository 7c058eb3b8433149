/*
 * Copies the shown options out of the configuration, lets the page change the copies and writes
 * them back on apply().
 */
#include "editor/settings/settings_pages.h"

namespace vantor {

const char* OptionChecks::label(StudioOption o) {
    switch (o) {
    case RELEASE_PREVIEWS: return "Releasing a note key stops its note";
    case PLAYING_ROW: return "Draw the playing line across the pattern";
    case MIDI_PLAYS_SELECTED: return "Channels without a program change play the selected machine";
    case MIDI_NOTE_OFFS: return "Note-offs stop notes without controller 125";
    case MIDI_VELOCITY: return "Notes play with their velocity";
    case MIDI_VELOCITY_WRITTEN: return "Entered notes are written with their velocity";
    case STUDIO_OPTION_COUNT: break;
    }
    return "";
}

void OptionChecks::prepare(const Configuration& configuration) {
    for (StudioOption o : shown_) values_[o] = configuration.option(o);
}

void OptionChecks::apply(Configuration& configuration) const {
    // Only shown options are written: prepare() never loads the others, so their entries in
    // values_ do not reflect the configuration and would overwrite it.
    for (StudioOption o : shown_) configuration.setOption(o, values_[o]);
}

} // namespace vantor

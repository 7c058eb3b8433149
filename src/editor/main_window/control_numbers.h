#pragma once
#include <cstdint>

namespace vantor {

// The main window's bar controls by number: each widget's object name ("control1172") and the
// number a sequencer button reaches Sequencer::pressButton with.

// Control bar 1: tempo, ticks per beat, wrap around, the clip lamp.
constexpr int32_t CONTROL_TEMPO_UP = 1011;
constexpr int32_t CONTROL_TEMPO_UP_10 = 1012;
constexpr int32_t CONTROL_TEMPO_DOWN = 1013;
constexpr int32_t CONTROL_TEMPO_DOWN_10 = 1014;
constexpr int32_t CONTROL_TICKS_PER_BEAT = 1024;  // the display
constexpr int32_t CONTROL_TEMPO = 1025;           // the display
constexpr int32_t CONTROL_TICKS_PER_BEAT_DOWN = 1212;
constexpr int32_t CONTROL_TICKS_PER_BEAT_UP = 1213;
constexpr int32_t CONTROL_WRAP_AROUND = 1222;
constexpr int32_t CONTROL_CLIP_LAMP = 1154;
constexpr int32_t CONTROL_CLIP_RESET = 1155;

// Control bar 2: tracks, edit step, machine and instrument choice, the instrument's buttons.
constexpr int32_t CONTROL_EDIT_STEP = 1142;
constexpr int32_t CONTROL_TRACKS = 1143;
constexpr int32_t CONTROL_MACHINES = 1144;
constexpr int32_t CONTROL_INSTRUMENTS = 1145;
constexpr int32_t CONTROL_MACHINE_KIND = 1221;  // generators or effects
constexpr int32_t CONTROL_LOAD_WAVE = 1162;
constexpr int32_t CONTROL_EDIT_INSTRUMENT = 1163;
constexpr int32_t CONTROL_WAVE_EDITOR = 1164;
constexpr int32_t CONTROL_MACHINE_BACK = 1165;
constexpr int32_t CONTROL_MACHINE_FORWARD = 1166;
constexpr int32_t CONTROL_INSTRUMENT_BACK = 1167;
constexpr int32_t CONTROL_INSTRUMENT_FORWARD = 1168;

// The sequencer bar.
constexpr int32_t CONTROL_SEQUENCE = 1171;  // the list
constexpr int32_t CONTROL_PATTERN_UP = 1172;    // "+"
constexpr int32_t CONTROL_PATTERN_DOWN = 1173;  // "-"
constexpr int32_t CONTROL_INSERT_POSITION = 1174;  // "Ins"
constexpr int32_t CONTROL_DELETE_POSITION = 1175;  // "Del"
constexpr int32_t CONTROL_CLEAR_SEQUENCE = 1176;   // "Clr"
constexpr int32_t CONTROL_SPREAD_SEQUENCE = 1177;  // "Sprd"
constexpr int32_t CONTROL_LENGTH_TO_HERE = 1187;   // "SLen"
constexpr int32_t CONTROL_POSITION = 1178;  // "Po." display
constexpr int32_t CONTROL_PATTERN = 1179;   // "Pa." display
constexpr int32_t CONTROL_LENGTH = 1180;    // "Ln." display
constexpr int32_t CONTROL_POSITION_FORWARD = 1181;
constexpr int32_t CONTROL_POSITION_BACK = 1182;
constexpr int32_t CONTROL_PATTERN_BACK = 1183;  // as "-"
constexpr int32_t CONTROL_PATTERN_FORWARD = 1184;  // as "+"
constexpr int32_t CONTROL_LENGTH_BACK = 1185;
constexpr int32_t CONTROL_LENGTH_FORWARD = 1186;
constexpr int32_t CONTROL_SONG_TIME = 1215;  // "Length" display
constexpr int32_t CONTROL_FOLLOW_SONG = 1216;

} // namespace vantor

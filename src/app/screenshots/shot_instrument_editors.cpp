// The instrument editor, the envelope editor, the wave editor (whole and zoomed in) and the
// sample-open dialog, with a stereo sample loaded into instrument 1.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTreeView>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "editor/main_window/wave_load.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/sample_loading.h"
#include "ui/instruments/envelope_editor_dialog.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/wave/sub_marco.h"
#include "ui/wave/wav_file_dialog.h"

namespace {

using vantor::screenshots::grabWindow;
using vantor::screenshots::ShotContext;

constexpr int32_t SHOWN_INSTRUMENT = 1;
// At 44100 frames a second this is 2 s; the loop points below are counted in the same frames.
constexpr uint32_t FRAMES = 88200;

// Two seconds of a plucked chord: a bright decaying tone on the left, a softer fifth on the right.
void loadStereoSample(vantor::Song& song) {
    vantor::WaveLayer layer;
    std::string problem;
    vantor::allocateLayer(layer, FRAMES, true, "pad-stereo.wav", problem);
    for (uint32_t i = 0; i < FRAMES; ++i) {
        const double t = i / 44100.0;
        // The second factor is a 5 ms fade-in (t * 200 reaches 1 at t = 0.005, about frame 220),
        // so the tone does not start with a click; the exponential has fallen to about 0.11 after
        // one second.
        const double decay = std::exp(-2.2 * t) * std::min(1.0, t * 200.0);
        const double left = std::sin(2 * M_PI * 110 * t) + 0.45 * std::sin(2 * M_PI * 330 * t + 0.3);
        // 165 Hz is 3/2 of the left side's 110 Hz, the fifth; the bracket swings its loudness
        // between 0.6 and 1.0 three times a second.
        const double right = std::sin(2 * M_PI * 165 * t) * (0.8 + 0.2 * std::sin(2 * M_PI * 3 * t));
        // The sum of the two sines stays within 1.45, so the left peaks below 21000 * 1.45 = 30450
        // and the right below 24000. Both fit in int16_t; larger factors could overflow the cast.
        layer.dataLeft[i] = static_cast<int16_t>(21000 * decay * left);
        layer.dataRight[i] = static_cast<int16_t>(24000 * decay * right);
    }
    vantor::setText(layer.name, "pad-stereo.wav");
    layer.loopType = vantor::LOOP_FORWARD;
    // The loop is the middle second of the sample, from 0.5 s to 1.5 s, and must stay within
    // FRAMES.
    layer.loopStart = 22050;
    layer.loopEnd = 66150;
    vantor::replaceLayer(song, SHOWN_INSTRUMENT, 0, std::move(layer));
    vantor::Instrument& ins = song.instruments[SHOWN_INSTRUMENT];
    vantor::setText(ins.name, "Plucked pad");
    ins.ampAttack = 2200;
    ins.ampDecay = 30000;
    ins.ampSustain = 55;
    ins.ampRelease = 18000;
    ins.filterType = vantor::FILTER_LOWPASS;
    ins.cutoff = 90;
    ins.filterDecay = 40000;
    ins.pan = 112;
    song.currentInstrument = SHOWN_INSTRUMENT;
    song.currentLayer = 0;
}

// The reference stays good for the whole shot, since the song belongs to the context's studio.
vantor::Song& songWithSample(ShotContext& context) {
    vantor::Song& song = context.studio().song();
    loadStereoSample(song);
    return song;
}

} // namespace

VANTOR_SCREENSHOT(instrumentEditor, "instrument-editor") {
    vantor::Song& song = songWithSample(context);
    vantor::CInstrumentEditorDlg dialog(song, nullptr);
    song.currentInstrument = SHOWN_INSTRUMENT;
    dialog.refresh();
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(envelopeEditor, "envelope-editor") {
    vantor::CEnvelopeEditorDlg dialog(songWithSample(context), nullptr);
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(waveEditor, "wave-editor") {
    vantor::Song& song = songWithSample(context);
    vantor::CSubMarco window(song, nullptr);
    window.resize(760, 320);
    window.showLayer(SHOWN_INSTRUMENT, 0, false);
    // A drag over the second quarter of the sample.
    vantor::WaveEditor& editor = window.model();
    // With the whole sample across 760 columns, column 190 is frame 22050 and column 380 is frame
    // 44100. The second argument is the width the columns are measured against and matches the
    // resize above.
    editor.leftButtonDown(190, 760);
    editor.mouseMove(380, 760);
    editor.leftButtonUp();
    return grabWindow(window);
}

VANTOR_SCREENSHOT(waveEditorZoomed, "wave-editor-zoomed") {
    vantor::Song& song = songWithSample(context);
    vantor::CSubMarco window(song, nullptr);
    window.resize(760, 320);
    window.showLayer(SHOWN_INSTRUMENT, 0, false);
    vantor::WaveEditor& editor = window.model();
    // Zoomed in to about one frame per column, then a short selection.
    editor.leftButtonDown(200, 760);
    // One column of the whole view is 88200 / 760, about 116 frames, so this drag leaves a very
    // short selection for zoomIn to work from.
    editor.mouseMove(201, 760);
    editor.leftButtonUp();
    editor.zoomIn();
    // These columns count in the zoomed view, so the order matters: before zoomIn the same drag
    // would cover about 13900 frames.
    editor.leftButtonDown(300, 760);
    editor.mouseMove(420, 760);
    editor.leftButtonUp();
    window.showState();
    return grabWindow(window);
}

VANTOR_SCREENSHOT(sampleOpenDialog, "sample-open-dialog") {
    // A folder of its own, the same every run.
    const QString folder = QDir::temp().filePath("vantor-screenshot-samples");
    // Clears what an interrupted run may have left, so that the dialog lists just the six files
    // made below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const std::pair<const char*, size_t> samples[] = {{"bass-c2.wav", 176444}, {"break-loop.aiff", 705654},
                                                    {"kick-808.wav", 88244},  {"pad-stereo.flac", 214310},
                                                    {"snare.iff", 22104},     {"vocal-chop.ogg", 40960}};
    // Fixed sizes and times, so that the picture is the same every run.
    using namespace std::chrono;
    // last_write_time takes a file_clock time, hence the conversion from the system clock; noon
    // here is UTC.
    const auto noon = file_clock::from_sys(sys_seconds{sys_days{year{2026} / March / 14}} + hours{12});
    for (const auto& [name, size] : samples) {
        const std::string path = QDir(folder).filePath(name).toStdString();
        // The content is only zero bytes, as the list needs just names, sizes and times. The
        // temporary stream closes at the end of this statement, before the time is set; a later
        // write would change the time again.
        std::ofstream(path, std::ios::binary) << std::string(size, '\0');
        std::filesystem::last_write_time(path, noon);
    }
    vantor::FileDialogRequest request;
    request.kind = vantor::FileDialogKind::Open;
    request.filter = vantor::WAVE_FILTER;
    request.defaultExtension = "wav";
    request.directory = folder.toStdString();
    vantor::CWavFileDlg dialog(nullptr, request, {});
    dialog.selectNameFilter(dialog.nameFilters().value(2));  // "All Files": every kind it loads
    dialog.show();
    auto* files = dialog.findChild<QFileSystemModel*>();
    QElapsedTimer waited;
    waited.start();
    // QFileSystemModel reads folders on a thread of its own and delivers rows through the event
    // loop, so events must run while waiting. The 6 is the number of samples above and must change
    // with them; after 3 s the shot goes on with what is there.
    while (files && files->rowCount(files->index(folder)) < 6 && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (auto* details = dialog.findChild<QTreeView*>("treeView"); details && files)
        details->setCurrentIndex(files->index(QDir(folder).filePath("pad-stereo.flac")));  // as a click does
    dialog.hide();
    QImage image = grabWindow(dialog);
    // Removed only after the grab: the model watches the folder and could drop the rows from the
    // picture.
    QDir(folder).removeRecursively();
    return image;
}

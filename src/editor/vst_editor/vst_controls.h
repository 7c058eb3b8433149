#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class VstEditorSink;

// What a VST machine's parameter window asks of its plug-in. Parameter values are the plug-in's
// 0.0..1.0. User-interface thread; the setters reach the audio thread under the song's lock.
class VstControls {
public:
    virtual ~VstControls() = default;

    // The machine's slot in the song.
    virtual int32_t machineSlot() const = 0;
    virtual bool isLoaded() const = 0;
    virtual std::string productName() const = 0;

    virtual int32_t programCount() const = 0;
    virtual int32_t currentProgram() const = 0;
    // The program's name as the plug-in gives it ("<unnamed>" when it writes none).
    virtual std::string programName(int32_t program) const = 0;
    virtual void setProgram(int32_t program) = 0;

    virtual int32_t parameterCount() const = 0;
    virtual std::string parameterName(int32_t index) const = 0;
    virtual bool isAutomatable(int32_t index) const = 0;
    virtual float parameter(int32_t index) const = 0;
    virtual void setParameter(int32_t index, float value) = 0;
    // The value text and label ("Not loaded" / "NumParams Exeeded" and false where there is none).
    virtual bool parameterText(int32_t index, std::string& text) const = 0;

    // The plug-in's own editor.
    virtual bool hasEditor() const = 0;
    // The rectangle the editor reports (top, left, bottom, right); false when it reports none.
    virtual bool editorRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const = 0;
    // Opens the editor in the native window `window`, then brings it to the top.
    virtual void openEditor(uintptr_t window) = 0;
    virtual void idleEditor() = 0;
    virtual void closeEditor() = 0;
    // Where the plug-in's requests to resize its editor go while it is open (null: nowhere).
    virtual void setEditorSink(VstEditorSink* sink) = 0;
};

} // namespace vantor

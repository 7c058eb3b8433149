/*
 * Asks at start-up about the newest copy left behind and acts on the answer. The copy arrives
 * locked and stays so while the question is open and the song loads, so a second start-up passes
 * it over meanwhile.
 */
#include "editor/autosave/recovery.h"

#include "editor/autosave/autosave_store.h"
#include "engine/system/messages.h"

namespace vantor {

std::string recoveryQuestion(const AutosaveInfo& info, std::time_t savedAt) {
    char when[64] = "";
    std::tm local{};
    if (localtime_r(&savedAt, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    // Title "Dawn" in dawn.vnt reads 'Dawn' (dawn.vnt); without a title the file name stands
    // alone.
    const std::string song = info.title.empty() ? info.fileName : "'" + info.title + "' (" + info.fileName + ")";
    return "Recover the song you were working on?\n\n" + song + ", autosaved " + when;
}

bool offerRecovery(AutosaveStore& store, MessageSink& messages, const RecoverSong& recover) {
    std::optional<LeftCopy> copy = store.claimLeftCopy();
    if (!copy) return false;
    const MessageButton answer = messages.show(recoveryQuestion(copy->info, copy->savedAt), "Vantor",
                                               MessageStyle::YesNo, MessageIcon::Question);
    if (answer != MessageButton::Yes) {
        store.decline(*copy);
        return false;
    }
    // Adopting waits for the load to succeed, because an adopted copy is this run's to overwrite
    // and remove.
    if (recover(copy->songPath, copy->info)) {
        store.adopt(*copy);
        return true;
    }
    // Accepted but not loaded: kept as it was, to be offered again once what failed is mended.
    copy->lock.release();
    return false;
}

} // namespace vantor

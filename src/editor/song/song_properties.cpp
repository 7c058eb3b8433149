/*
 * Passes the song's title, author and comments between their fixed character arrays and strings,
 * converting on each read and cutting on each write, with no copy kept in between.
 */
#include "editor/song/song_properties.h"

#include "editor/song/song_text.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {
template <size_t N>
void store(char (&field)[N], std::string_view text) {
    // The last byte of the array stays free, so a 64-byte field takes 63.
    setText(field, cutUtf8(text, N - 1));
}
} // namespace

std::string SongProperties::title() const { return displayText(textOf(song_->title)); }
std::string SongProperties::author() const { return displayText(textOf(song_->author)); }
std::string SongProperties::comments() const { return displayText(textOf(song_->comments)); }

void SongProperties::setTitle(std::string_view text) { store(song_->title, text); }
void SongProperties::setAuthor(std::string_view text) { store(song_->author, text); }
void SongProperties::setComments(std::string_view text) { store(song_->comments, text); }

} // namespace vantor

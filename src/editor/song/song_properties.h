#pragma once
#include <string>
#include <string_view>

namespace vantor {

class Song;

// The song properties dialog's model: every change of an edit goes into the Song at once, and
// there is no cancelling. Texts are UTF-8.
class SongProperties {
public:
    static constexpr int TITLE_CHARACTERS = 64;  // what the edits take
    static constexpr int AUTHOR_CHARACTERS = 64;
    static constexpr int COMMENTS_CHARACTERS = 256;

    explicit SongProperties(Song& song) : song_(&song) {}

    std::string title() const;
    std::string author() const;
    std::string comments() const;
    // Each keeps what fits its field: title and author 63 bytes, comments 255.
    void setTitle(std::string_view text);
    void setAuthor(std::string_view text);
    void setComments(std::string_view text);

private:
    Song* song_;
};

} // namespace vantor

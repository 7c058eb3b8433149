#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// The JACK Output driver's settings dialog ("Vantor JACK Audio Driver Configuration"): the ports
// the left and the right output connect to. Each list offers the system's playback ports (the
// automatic choice) and then the server's ports, with a stored port the server does not offer now
// kept in the list. A port chosen for one side only takes both.
class JackOutputDialog {
public:
    static constexpr const char* CAPTION = "Vantor JACK Audio Driver Configuration";
    static constexpr const char* AUTOMATIC = "System playback ports";
    enum Side { LEFT, RIGHT };

    // `stored` the driver's ports; `offered` the server's input ports (empty: no server runs).
    JackOutputDialog(const std::vector<std::string>& stored, std::vector<std::string> offered);

    // The list's entries: AUTOMATIC first, then the ports.
    const std::vector<std::string>& choices() const { return choices_; }
    bool serverRuns() const { return serverRuns_; }
    int32_t choice(Side s) const { return choice_[s]; }
    void choose(Side s, int32_t index);
    // OK: the ports the driver keeps (empty: automatic).
    std::vector<std::string> accept() const;

private:
    int32_t indexOf(const std::string& port);

    std::vector<std::string> choices_;
    bool serverRuns_;
    int32_t choice_[2] = {0, 0};
};

} // namespace vantor

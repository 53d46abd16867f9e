#pragma once

namespace vorimo {

// What a screen reader knows of the window frame: the frame is the window, named by its title;
// while a sheet or dialog is open only the top one is in its tree (the page area and the overlays
// below are left out); an overlay's panel is a modal dialog named by its content's title, with a
// "Close" action while the user may dismiss it.
class FrameAccessibility final {
public:
    FrameAccessibility() = delete;

    // Installs the interface factory; later calls do nothing.
    static void install();
};

} // namespace vorimo

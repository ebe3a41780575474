// What the settings service needs of the game window: switching between full screen and a
// window. The render platform's window implements it.
#pragma once

class WindowModeControl {
public:
    virtual ~WindowModeControl() = default;
    virtual void set_fullscreen(bool fullscreen) = 0;
};

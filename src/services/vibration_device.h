// The handheld's vibration motor as the haptics service sees it; a phone build supplies one.
#pragma once

class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    // `amplitude` from 0 to 1.
    virtual void vibrate(int duration_ms, double amplitude) = 0;
};

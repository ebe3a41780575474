// One theme for the process; panels adjust colours per control rather than per theme.
#include "platform/ui/theme.h"

Theme& Theme::get() {
    static Theme theme;
    return theme;
}

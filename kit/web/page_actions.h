// The page's copy of the kit's tables of actions and window keys (kit/input/actions.h), as JavaScript:
// page.actions, each action with its key (KeyboardEvent.code) and its touch control, in the table's order,
// which is the order of the touch controls' bits (kit/web/touch_controls.h); and page.windowKeys, the
// window's own keys that the page's game handles too (pause and mute). programs/page's write_actions
// writes it as the site's page/actions.js when the page is built; keys.js and touch.js read it.
#pragma once

#include <string>

namespace kit {

std::string PageActionsScript();

}  // namespace kit

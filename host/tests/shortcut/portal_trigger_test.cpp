/*
 * Checks two pure helpers. The portal trigger text writes the modifiers in capitals in a fixed
 * control, shift, alt, logo order and lowers the key. The request path drops the unique name's
 * colon and turns each dot into an underscore.
 */
#include "shortcut/portal_trigger.hpp"

#include <gtest/gtest.h>

using namespace plumwick;

namespace {

using M = ShortcutModifier;

TEST(PortalTrigger, WritesModifiersInCapitalsAndTheKeyInLowerCase) {
    EXPECT_EQ(portal_trigger(kToggleShortcut), "CTRL+SHIFT+p");
    EXPECT_EQ(portal_trigger({M::alt | M::super, 'Q'}), "ALT+LOGO+q");
    EXPECT_EQ(portal_trigger({M::control | M::shift | M::alt | M::super, 'Z'}), "CTRL+SHIFT+ALT+LOGO+z");
}

TEST(PortalRequestPath, TurnsTheUniqueNameIntoAPathElement) {
    EXPECT_EQ(portal_request_path(":1.42", "plumwick1"), "/org/freedesktop/portal/desktop/request/1_42/plumwick1");
    EXPECT_EQ(portal_request_path(":12.3.4", "t"), "/org/freedesktop/portal/desktop/request/12_3_4/t");
}

} // namespace

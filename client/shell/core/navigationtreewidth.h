// The navigation tree's width, shared by every workstation through baseset.left_width.
#pragma once

namespace lumora {

// Both throw DbError; a missing settings row is a failure.
int LoadNavigationTreeWidth();
void SaveNavigationTreeWidth(int width);

} // namespace lumora

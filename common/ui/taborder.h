// Tab through a window as it is laid out: grid cells row by row, box items in their order, the
// fields inside a container (a field with its picker button) where the container stands. For
// windows whose fields are made in another order than they are shown (a base class making its
// lines and buttons before a derived class places its header fields).
#pragma once

class QLayout;

namespace lumora {

void OrderTabsAsLaidOut(QLayout *layout);

} // namespace lumora

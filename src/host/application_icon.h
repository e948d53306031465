#pragma once

#include <QIcon>

// The application's icon in every size built into the program, for the window's title bar and the
// desktop's task switcher.
QIcon applicationIcon();

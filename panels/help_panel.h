// The help panel's contents: its background, the help, hint and error
// texts, and the credits with their pictures.
#pragma once

class QWidget;

// Lays the contents on `panel` (the window's Panelhelp). Call it before the
// panel's separator lines are made, so they lie over the background.
void buildHelpContents(QWidget* panel);

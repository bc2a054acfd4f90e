#pragma once

#include <QStringList>

class QWidget;

// Every caption that `window` shows in its controls (labels, push buttons, check boxes, radio
// buttons, group box titles, every item of a popup menu, list headings with and without the sort
// arrow, toolbar buttons), laid out as the style lays it out and drawn without clipping: one line
// for each caption whose ink runs outside the part of its control where it can be seen, or that
// the control shows shortened. Controls not shown in the window (those of another page) are left
// out. Empty when every caption shows whole.
QStringList ClippedCaptions(QWidget &window);

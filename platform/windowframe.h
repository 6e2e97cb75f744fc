#pragma once

#include <QMargins>
#include <QString>

class QWidget;

// The frame (border and caption) that the window system will draw around a
// top-level window that is created but not shown yet, for windows whose
// outer size is set before they show. X11 window managers draw the frame
// only once the window shows; those that can tell it before (with
// _NET_REQUEST_FRAME_EXTENTS) are asked, and waited for a moment. Otherwise
// it is what the platform reports, which on X11 is no frame at all.
QMargins expectedFrame(QWidget *window);

// Screen readers present a top-level widget of this class (by its class
// name) as a window (a frame) named by its title; a plain widget would be a
// nameless panel to them.
void announceAsWindow(const QString &className);

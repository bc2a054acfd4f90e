#pragma once

#include "CaptionFit.h"

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

// Every caption of the window's controls shows whole, across and down.
inline void ExpectCaptionsFit(QWidget &window) {
    for (const QString &problem : ClippedCaptions(window))
        ADD_FAILURE() << problem.toStdString();
}

// Whether the caption drawn on a button runs into its left or right edge (a clipped caption): any
// pixel as dark as the caption in a strip a few pixels inside either edge, along its middle.
inline bool CaptionReachesAnEdge(QWidget *button) {
    const QImage image = button->grab().toImage();
    const int middle = image.height() / 2;
    for (int x : {3, 4, 5, 6, image.width() - 7, image.width() - 6, image.width() - 5, image.width() - 4})
        for (int y = middle - 4; y <= middle + 4; ++y)
            if (QColor(image.pixel(x, y)).lightness() < 100)
                return true;
    return false;
}

// Writes the window as drawn to <CORVANE_SCREENSHOT_DIR>/<name>.png when that variable is set.
inline void SaveScreenshotIfAsked(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name.toStdString();
}

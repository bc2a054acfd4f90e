#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// Gives the offscreen platform one 1920 x 1080 screen at 96 dpi, large enough for the main window
// at 1000 x 500 and for remembered positions away from the centre. Call it before the application
// object is made; `config` holds the screen's description and must live as long as the
// application. False when the description cannot be written.
inline bool UseOneOffscreenScreen(QTemporaryFile &config) {
    if (!config.open())
        return false;
    config.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    return true;
}

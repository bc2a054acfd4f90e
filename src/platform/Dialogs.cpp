#include "Dialogs.h"

#include <QMessageBox>

namespace {
QStringList &Shown() {
    static QStringList shown;
    return shown;
}
bool &Headless() {
    static bool headless = false;
    return headless;
}
} // namespace

void Dialogs::MessageBox(const QString &text, QWidget *parent) {
    Shown().append(text);
    if (Headless())
        return;
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QStringList Dialogs::ShownMessages() {
    return Shown();
}

void Dialogs::ClearShownMessages() {
    Shown().clear();
}

void Dialogs::SetHeadless(bool headless) {
    Headless() = headless;
}

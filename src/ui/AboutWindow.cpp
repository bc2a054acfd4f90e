/*
 * Builds the modal About box at fixed positions and wires its two buttons: OK closes it, and the
 * version button opens App::WebSite() in the desktop's browser. ShowModal is the usual way in: it
 * makes the window, fills the label and the button caption, and blocks in exec until the box
 * closes. keyPressEvent catches Escape, so only OK, Return and the title bar's close button end
 * the box.
 */
#include "AboutWindow.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "ui/Controls.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

namespace {

// The standard system size, drawn as pixels so that the captions fit their fixed rectangles.
constexpr int kFontPixels = 13;

} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent) {
    setObjectName("AboutWindow");
    setWindowTitle("About Corvane 2");
    // CustomizeWindowHint with only the title and close hints leaves the title bar without
    // minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(400, 230);
    CreateControls();
}

void AboutWindow::CreateControls() {
    QFont font = this->font();
    font.setPixelSize(kFontPixels);

    Canvas1 = new QLabel(this);
    Canvas1->setObjectName("Canvas1");
    Canvas1->setGeometry(160, 20, 69, 70);
    Canvas1->setAlignment(Qt::AlignCenter);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // The icon is drawn only when MainIcon yields a picture that is not null; otherwise the label
    // stays empty. Scaling keeps the aspect ratio inside the 69 by 70 pixel label.
    if (const Picture icon = MainIcon(); icon && !icon->isNull())
        Canvas1->setPixmap(icon->scaled(Canvas1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setGeometry(160, 190, 80, 20);
    ButtonOK->setFont(font);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &AboutWindow::ButtonOK_Pressed);

    LabelAbout = new FittingLabel(this);
    LabelAbout->setObjectName("LabelAbout");
    LabelAbout->setGeometry(20, 110, 360, 20);
    QFont bold = font;
    bold.setBold(true);
    LabelAbout->setFont(bold);
    LabelAbout->setTextFormat(Qt::PlainText);
    LabelAbout->setAlignment(Qt::AlignCenter);
    LabelAbout->setWordWrap(false);
    LabelAbout->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette black = LabelAbout->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    LabelAbout->setPalette(black);

    // Its caption comes partly from the update site, which decides its length.
    ButtonVersion = new ElidingButton(this);
    ButtonVersion->setObjectName("ButtonVersion");
    ButtonVersion->setGeometry(20, 146, 360, 20);
    ButtonVersion->setFont(font);
    // Return belongs to ButtonOK, also while the version button has the focus.
    ButtonVersion->setAutoDefault(false);
    connect(ButtonVersion, &QPushButton::clicked, this, &AboutWindow::ButtonVersion_Pressed);
}

void AboutWindow::ShowModal(const QString &aboutText, const QString &versionText, QWidget *parent) {
    // The window lives on the stack, so it is destroyed as soon as exec returns.
    AboutWindow window(parent);
    window.SetAboutText(aboutText);
    window.SetVersionText(versionText);
    window.exec();
}

void AboutWindow::SetAboutText(const QString &text) {
    LabelAbout->setText(text);
}

void AboutWindow::SetVersionText(const QString &text) {
    // Example: a 5000-character text is cut to 4096 characters; if the last kept character is the
    // first half of a surrogate pair, that orphan half is dropped, leaving 4095.
    QString caption = text.left(kMaxVersionTextLength);
    if (!caption.isEmpty() && caption.back().isHighSurrogate())
        caption.chop(1);
    ButtonVersion->setText(CaptionText(caption));
}

void AboutWindow::ButtonOK_Pressed() {
    close();
}

void AboutWindow::ButtonVersion_Pressed() {
    QDesktopServices::openUrl(QUrl(App::WebSite()));
}

void AboutWindow::keyPressEvent(QKeyEvent *event) {
    // No button is a cancel button: Escape leaves the box open.
    if (event->key() == Qt::Key_Escape) {
        // Ignoring the key instead of passing it on keeps QDialog's own Escape handling, which
        // would reject the dialog, from running.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

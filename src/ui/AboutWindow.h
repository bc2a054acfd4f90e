#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

class QKeyEvent;

// The About box: the program's icon, the version line and a button that shows the result of the
// update check and opens the maker's web site. Its opener sets both texts before showing it; OK,
// Return or the title bar's close button close it, Escape does not.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // Makes a window with these texts, shows it modally and returns once it has closed.
    static void ShowModal(const QString &aboutText, const QString &versionText, QWidget *parent = nullptr);

    // The version line, shown as it stands.
    void SetAboutText(const QString &text);
    // The caption of the version button. The text may come from the network: it is cut to
    // kMaxVersionTextLength characters and shown literally ("&" is no mnemonic).
    void SetVersionText(const QString &text);
    static constexpr qsizetype kMaxVersionTextLength = 4096;

    QLabel *Canvas1 = nullptr;
    QPushButton *ButtonOK = nullptr;
    QLabel *LabelAbout = nullptr;
    QPushButton *ButtonVersion = nullptr;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void CreateControls();
    void ButtonOK_Pressed();
    void ButtonVersion_Pressed();
};

#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <deque>

namespace {

struct DialogState {
    QStringList messages;
    QStringList confirmations;
    QStringList folderChoosers;
    QStringList saveDialogs;
    QStringList saveDialogFolders;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    bool headless = false;
};

DialogState &State() {
    static DialogState state;
    return state;
}

// Takes the next queued answer into `answer`; false when nothing is queued.
template <class Answer> bool TakeQueued(std::deque<Answer> &queue, Answer &answer) {
    if (queue.empty())
        return false;
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

// The width a message box wraps its text to, as the system's message box does.
constexpr int kMessageWidth = 500;

QRect AvailableArea(const QWidget *parent) {
    const QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Whether `text` wrapped to the message width stands taller than a box can on that screen.
bool TallerThanABox(const QString &text, const QFont &font, const QRect &area) {
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, kMessageWidth, 1 << 24),
                                                         Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return area.isValid() && needed.height() > area.height() / 2;
}

// Whether a word of `text` (a long path, say) is wider than the message width: the system's box
// breaks lines only between words and would cut such a word off.
bool HasWordWiderThanABox(const QString &text, const QFont &font) {
    return QFontMetrics(font)
               .boundingRect(QRect(0, 0, kMessageWidth, 1 << 24), Qt::TextWordWrap | Qt::TextExpandTabs, text)
               .width() > kMessageWidth;
}

// The height of `text` laid out `width` wide, lines broken between words where they can be and
// anywhere in a word wider than a line.
int WrappedHeight(const QString &text, const QFont &font, int width) {
    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
    return qCeil(document.size().height());
}

// A message box whose text wraps within any word too long for a line and scrolls when it is
// taller than the box: the box keeps to the screen, so that every line can be read whole and OK
// reached, however long a path or however many failures the text holds.
void ShowScrollingMessage(const QString &text, QWidget *parent, const QRect &area) {
    QDialog box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    auto *view = new QTextEdit;
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFont(QApplication::font("QMessageBox"));
    view->setPlainText(text);
    // Drawn on the box's own background, as a message box's text is.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    view->setPalette(palette);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(view);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    const int textHeight = WrappedHeight(text, view->font(), kMessageWidth);
    const int height =
        margins.top() + textHeight + layout->spacing() + buttons->sizeHint().height() + margins.bottom();
    // At most two thirds of the screen's height, frame and all, so that it never reaches past its
    // edges.
    box.resize(kMessageWidth + view->verticalScrollBar()->sizeHint().width() + margins.left() +
                   margins.right(),
               area.isValid() ? std::min(height, area.height() * 2 / 3) : height);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

} // namespace

void Dialogs::MessageBox(const QString &text, QWidget *parent) {
    State().messages.append(text);
    if (State().headless)
        return;
    const QFont font = QApplication::font("QMessageBox");
    if (const QRect area = AvailableArea(parent);
        TallerThanABox(text, font, area) || HasWordWiderThanABox(text, font)) {
        ShowScrollingMessage(text, parent, area);
        return;
    }
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool Dialogs::Confirm(const QString &message, const QString &explanation, const QString &actionCaption,
                      QWidget *parent) {
    State().confirmations.append(message + '\n' + explanation);
    if (bool queued = false; TakeQueued(State().confirmAnswers, queued))
        return queued;
    if (State().headless)
        return false;
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setText(message);
    box.setInformativeText(explanation);
    QPushButton *action = box.addButton(actionCaption, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(action);
    box.exec();
    return box.clickedButton() == action;
}

std::optional<QString> Dialogs::ChooseFolder(const QString &startFolder, QWidget *parent) {
    State().folderChoosers.append(startFolder);
    if (std::optional<QString> queued; TakeQueued(State().folderAnswers, queued))
        return queued;
    if (State().headless)
        return std::nullopt;
    const QString folder = QFileDialog::getExistingDirectory(parent, QString(), startFolder);
    return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
}

std::optional<QString> Dialogs::SaveFile(const QString &startFolder, const QString &suggestedName,
                                         const QString &filter, QWidget *parent) {
    State().saveDialogs.append(suggestedName);
    State().saveDialogFolders.append(startFolder);
    if (std::optional<QString> queued; TakeQueued(State().saveAnswers, queued))
        return queued;
    if (State().headless)
        return std::nullopt;
    const QString file =
        QFileDialog::getSaveFileName(parent, QString(), QDir(startFolder).filePath(suggestedName), filter);
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

QStringList Dialogs::ShownMessages() {
    return State().messages;
}

QStringList Dialogs::ShownConfirmations() {
    return State().confirmations;
}

QStringList Dialogs::ShownFolderChoosers() {
    return State().folderChoosers;
}

QStringList Dialogs::ShownSaveDialogs() {
    return State().saveDialogs;
}

QStringList Dialogs::ShownSaveDialogFolders() {
    return State().saveDialogFolders;
}

void Dialogs::ClearShownMessages() {
    DialogState &state = State();
    state.messages.clear();
    state.confirmations.clear();
    state.folderChoosers.clear();
    state.saveDialogs.clear();
    state.saveDialogFolders.clear();
    state.confirmAnswers.clear();
    state.folderAnswers.clear();
    state.saveAnswers.clear();
}

void Dialogs::QueueConfirmAnswer(bool chooseAction) {
    State().confirmAnswers.push_back(chooseAction);
}

void Dialogs::QueueFolderAnswer(std::optional<QString> folder) {
    State().folderAnswers.push_back(std::move(folder));
}

void Dialogs::QueueSaveAnswer(std::optional<QString> file) {
    State().saveAnswers.push_back(std::move(file));
}

void Dialogs::SetHeadless(bool headless) {
    State().headless = headless;
}

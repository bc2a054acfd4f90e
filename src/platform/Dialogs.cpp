#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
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

// A message box whose text scrolls: the box keeps to the screen, so that every line can be read
// and OK reached, however many failures the text lists.
void ShowScrollingMessage(const QString &text, QWidget *parent, const QRect &area) {
    QDialog box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // Two thirds of the screen's height, frame and all, so that it never reaches past its edges.
    box.resize(kMessageWidth + scroll->verticalScrollBar()->sizeHint().width() +
                   2 * layout->contentsMargins().left(),
               area.height() * 2 / 3);
    box.exec();
}

} // namespace

void Dialogs::MessageBox(const QString &text, QWidget *parent) {
    State().messages.append(text);
    if (State().headless)
        return;
    if (const QRect area = AvailableArea(parent);
        TallerThanABox(text, QApplication::font("QMessageBox"), area)) {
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

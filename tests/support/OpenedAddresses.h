#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <initializer_list>

// Records the addresses handed to the desktop for the schemes given instead of opening them; the
// desktop opens them again once the object goes.
class OpenedAddresses : public QObject {
    Q_OBJECT
  public:
    explicit OpenedAddresses(std::initializer_list<QString> schemes);
    ~OpenedAddresses() override;
    OpenedAddresses(const OpenedAddresses &) = delete;
    OpenedAddresses &operator=(const OpenedAddresses &) = delete;

    // Oldest first.
    QList<QUrl> opened;
    // The same addresses as texts.
    QStringList Texts() const;

  public slots:
    void Open(const QUrl &url);

  private:
    QStringList schemes_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/FormPlacement.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <filesystem>

namespace dotwerk {

// Remembers a window's position and size between runs. It rides on the window: it restores the
// placement every time the window is shown, and saves it when the window may close (after the
// window's own close handling agreed) and when the window is destroyed. Attach it with one line in
// the window's constructor:
//     FormStorage::attach(this, "frmCview");
// As every window of the program does, the attached storage keeps its values in the per-user store.
class FormStorage : public QObject {
    Q_OBJECT
public:
    // A storage for the window under that name, with the program's settings (per-user store).
    static FormStorage* attach(QWidget* window, const QString& name);
    // The bare component: the program INI file form unless the program's folder is closed to us,
    // as when a program is installed system-wide.
    FormStorage(QWidget* window, const QString& name);
    ~FormStorage() override;

    bool active() const { return placement_.active(); }
    void setActive(bool on) { placement_.setActive(on); }
    bool useRegistry() const { return placement_.useRegistry(); }
    void setUseRegistry(bool on) { placement_.setUseRegistry(on); }
    QString iniFileName() const;
    void setIniFileName(const QString& name);
    FormPlacement::IniNameType typeIniName() const { return placement_.typeIniName(); }
    void setTypeIniName(FormPlacement::IniNameType type) { placement_.setTypeIniName(type); }
    // Also save whenever the window is hidden (the "Pixel Font Edit" window wants that).
    void setSaveWhenHidden(bool on) { saveWhenHidden_ = on; }
    // The control of the owner that the window serves: without a stored place the window opens
    // beside it rather than over it, on the owner's screen.
    void setField(QWidget* field) { field_ = field; }

    // Places a window that keeps no placement of its own beside the field it serves, wholly on the
    // field's screen; for a tool window shown by its owner.
    static void placeBeside(QWidget* window, QWidget* field);
    // The storage attached to a window, or none.
    static FormStorage* of(QWidget* window);

    void restore();
    void save();

    // The per-user placement store of this program.
    static std::filesystem::path userStoreFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> field_;
    QRect placedByUs_; // where restore() put the window last
    FormPlacement placement_;
    bool shown_ = false;
    bool saveWhenHidden_ = false;
    // Placed with a frame guessed before the window manager drew the real one: checked once the
    // window shows (its first paint), and moved wholly onto its screen if the real frame differs.
    bool refitPending_ = false;
    void refitToRealFrame();
};

} // namespace dotwerk

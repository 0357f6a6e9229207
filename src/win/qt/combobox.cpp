// The drop-down list of a dialog (a combo box without an edit field): byte entries in the
// program's order, one selection or none, and CBN_SELCHANGE when a person picks another entry
// with the mouse or the arrow keys. Filling a list costs one update of the widget however many
// entries arrive in one turn of the queue, so a list of thousands of zones opens at once.

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/qt/backend.h"

namespace win::qt {

namespace {

// The entries as the widget sees them: a row count that follows the program's entries once per
// turn of the queue, never once per entry.
class EntryModel : public QAbstractListModel {
  public:
    EntryModel(const std::vector<std::string>& entries, QObject* parent)
        : QAbstractListModel(parent), entries_(entries) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto row = static_cast<std::size_t>(index.row());
        if (!index.isValid() || row >= entries_.size()) return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return ToQString(entries_[row]);
    }
    void Follow() {
        beginResetModel();
        rows_ = static_cast<int>(entries_.size());
        endResetModel();
    }

  private:
    const std::vector<std::string>& entries_;
    int rows_ = 0;
};

class ComboBox : public QComboBox {
  public:
    ComboBox(HWND self, QWidget* parent)
        : QComboBox(parent), self_(self), model_(new EntryModel(entries_, this)) {
        setModel(model_);
        // The size is the template's: nothing needs measuring every entry.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(1);
        if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
        setFocusPolicy(Qt::StrongFocus);
        // The list drops below the box, as tall as the template makes it, rather than over
        // the box as some styles put it.
        setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        connect(this, &QComboBox::activated, this, [this](int row) { Choose(row, true); });
    }

    LRESULT Insert(int index, const char* text) {
        const int count = Count();
        if (index < -1 || index > count) return CB_ERR;
        if (count >= kComboBoxCapacity) return CB_ERRSPACE;
        if (index == -1) index = count;
        entries_.insert(entries_.begin() + index, std::string(text ? text : ""));
        if (selection_ >= index) ++selection_;
        Changed();
        return index;
    }
    LRESULT Delete(int index) {
        if (index < 0 || index >= Count()) return CB_ERR;
        entries_.erase(entries_.begin() + index);
        if (selection_ == index) {
            selection_ = -1;
        } else if (selection_ > index) {
            --selection_;
        }
        Changed();
        return Count();
    }
    void Clear() {
        std::vector<std::string>().swap(entries_);
        selection_ = -1;
        Sync();
    }
    LRESULT SetSelection(int index) {
        const bool valid = index >= 0 && index < Count();
        selection_ = valid ? index : -1;
        Changed();
        return valid ? index : CB_ERR;
    }
    LRESULT Selection() const { return selection_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string* Entry(int index) const {
        if (index < 0 || index >= Count()) return nullptr;
        return &entries_[static_cast<std::size_t>(index)];
    }

    // The arrow keys of a closed list move the selection, as clicking another entry does.
    void OnKeyDown(WPARAM vk) {
        const int last = Count() - 1;
        if (vk == VK_F4) {
            showPopup();
            return;
        }
        if (last < 0) return;
        int target = selection_;
        switch (vk) {
            case VK_UP:
            case VK_LEFT:
                target = std::max(0, selection_ - 1);
                break;
            case VK_DOWN:
            case VK_RIGHT:
                target = std::min(last, selection_ + 1);
                break;
            case VK_HOME:
                target = 0;
                break;
            case VK_END:
                target = last;
                break;
            case VK_PRIOR:
                target = std::max(0, selection_ - maxVisibleItems());
                break;
            case VK_NEXT:
                target = std::min(last, std::max(0, selection_) + maxVisibleItems());
                break;
            default:
                return;
        }
        Choose(target, false);
    }

    void Choose(int row, bool fromWidget) {
        if (row < 0 || row >= Count()) return;
        const bool changed = row != selection_;
        selection_ = row;
        if (!fromWidget) Changed();
        if (changed) Notify(CBN_SELCHANGE);
    }

    void showPopup() override {
        Sync();
        QComboBox::showPopup();
    }

    // Brings the widget up to date now rather than at the end of the turn.
    void Sync() {
        syncPending_ = false;
        const QSignalBlocker quiet(this);
        if (model_->rowCount({}) != Count()) model_->Follow();
        setCurrentIndex(selection_);
    }

  private:
    void Changed() {
        if (syncPending_) return;
        syncPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Sync(); }, Qt::QueuedConnection);
    }

    void Notify(int code) {
        const Window* window = LookupWindow(self_);
        if (!window) return;
        SendMessage(window->parent, WM_COMMAND, window->id,
                    MAKELONG(HandleWord(self_), static_cast<WORD>(code)));
    }

    HWND self_;
    std::vector<std::string> entries_;
    EntryModel* model_;
    int selection_ = -1;
    bool syncPending_ = false;
};

ComboBox* ComboOf(const Window& window) {
    return window.kind == Kind::ComboBox ? static_cast<ComboBox*>(window.widget) : nullptr;
}

int Index(WPARAM wParam) {
    return static_cast<int>(static_cast<std::int32_t>(wParam));
}

}  // namespace

QWidget* CreateComboBox(Window& window, QWidget* dialog) {
    window.kind = Kind::ComboBox;
    window.ctlColour = CTLCOLOR_LISTBOX;
    auto* combo = new ComboBox(window.handle, dialog);
    window.widget = combo;
    return combo;
}

void PlaceComboBox(Window& window, QRect geometry) {
    ComboBox* combo = ComboOf(window);
    if (!combo) return;
    const int boxHeight = std::min(geometry.height(), combo->sizeHint().height());
    combo->setGeometry(geometry.x(), geometry.y(), geometry.width(), boxHeight);
    // The rest of the template's height is the dropped list's.
    const int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
    combo->setMaxVisibleItems(std::max(1, (geometry.height() - boxHeight) / rowHeight));
}

LRESULT ComboBoxProc(Window& window, UINT msg, WPARAM wParam, LPARAM) {
    ComboBox* combo = ComboOf(window);
    if (!combo) return CB_ERR;
    switch (msg) {
        case CB_RESETCONTENT:
            combo->Clear();
            return CB_OKAY;
        case CB_DELETESTRING:
            return combo->Delete(Index(wParam));
        case CB_SETCURSEL:
            return combo->SetSelection(Index(wParam));
        case CB_GETCURSEL:
            return combo->Selection();
        case CB_GETCOUNT:
            return combo->Count();
        case CB_GETLBTEXTLEN: {
            const std::string* entry = combo->Entry(Index(wParam));
            return entry ? static_cast<LRESULT>(entry->size()) : CB_ERR;
        }
        case CB_SHOWDROPDOWN:
            if (wParam) {
                combo->showPopup();
            } else {
                combo->hidePopup();
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return combo->view()->isVisible() ? TRUE : FALSE;
        case WM_KEYDOWN:
            combo->OnKeyDown(wParam);
            return 0;
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_GETLBTEXT:
            return CB_ERR;  // these carry a string: see the overloads
        default:
            return 0;
    }
}

LRESULT ComboBoxTextProc(Window& window, UINT msg, WPARAM wParam, const char* text) {
    ComboBox* combo = ComboOf(window);
    if (!combo) return CB_ERR;
    switch (msg) {
        case CB_ADDSTRING:
            return combo->Insert(-1, text);
        case CB_INSERTSTRING:
            return combo->Insert(Index(wParam), text);
        default:
            return ComboBoxProc(window, msg, wParam, 0);
    }
}

LRESULT ComboBoxBufferProc(Window& window, UINT msg, WPARAM wParam, char* buffer) {
    ComboBox* combo = ComboOf(window);
    if (!combo) return CB_ERR;
    if (msg != CB_GETLBTEXT) return ComboBoxTextProc(window, msg, wParam, buffer);
    const std::string* entry = combo->Entry(Index(wParam));
    if (!entry || !buffer) return CB_ERR;
    std::memcpy(buffer, entry->data(), entry->size());
    buffer[entry->size()] = '\0';
    return static_cast<LRESULT>(entry->size());
}

std::string ComboBoxShownText(const Window& window) {
    ComboBox* combo = ComboOf(window);
    if (!combo) return {};
    combo->Sync();
    return FromQString(combo->currentText());
}

bool ChooseComboBoxEntry(Window& window, int index) {
    ComboBox* combo = ComboOf(window);
    if (!combo || index < 0 || index >= combo->Count()) return false;
    combo->showPopup();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QAbstractItemView* list = combo->view();
    const QModelIndex row = combo->model()->index(index, 0);
    list->scrollTo(row);
    const QPoint at = list->visualRect(row).center();
    QWidget* area = list->viewport();
    const QPointF global = area->mapToGlobal(QPointF(at));
    // The list takes an entry when the button comes up over it, as it does under a person's
    // hand; the press alone only highlights it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !list->isVisible();
}

}  // namespace win::qt

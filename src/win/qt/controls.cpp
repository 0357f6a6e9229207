// The built-in control classes "Static" and "Listbox", with the messages the program sends
// them.

#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "win/qt/backend.h"
#include "win/qt/listbox.h"

namespace win::qt {

namespace {

// The Tape's lines end about 160 pixels in, then a blank and the symbol: in a list 11 × by + 16
// wide there is room for that only with a hair of margin and a slim scroll bar.
constexpr int kTextMargin = 1;
constexpr int kScrollBarWidth = 14;

// Indices travel in wParam as signed numbers.
int Index(WPARAM wParam) {
    // The low 32 bits are read as signed, so 0xFFFFFFFF comes out as -1. LB_SETCURSEL then drops
    // the selection, and LB_INSERTSTRING adds at the end.
    return static_cast<int>(static_cast<std::int32_t>(wParam));
}

}  // namespace

// ---- Static --------------------------------------------------------------------------------

void CreateStaticControl(Window& window, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Left to itself, QLabel guesses the format and would render a text that looks like HTML as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    Qt::Alignment horizontal = Qt::AlignLeft;
    // The low two bits hold one alignment number, not separate flags, so they are compared as a
    // whole. A value that is neither right nor centre stays left.
    if ((window.style & 0x3) == SS_RIGHT) horizontal = Qt::AlignRight;
    if ((window.style & 0x3) == SS_CENTER) horizontal = Qt::AlignHCenter;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    // A static control paints its own background in the window colour, and lets clicks
    // through to its parent.
    label->setAutoFillBackground(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(ToQString(window.text));
    window.label = label;
    window.widget = label;
    // This comes last because it works on window.label, and it colours the label only if the
    // caller has already set the kind to Kind::Static.
    FollowControlColours(window);
}

void FollowControlColours(Window& window) {
    if (window.kind == Kind::Custom && window.client) {
        window.client->SetBackground(SystemColour(window.background));
        return;
    }
    // A dialog's texts take the colours its procedure answers, or the dialog's; a list box
    // starts from the system's colours wherever it is, and its dialog may answer others.
    const Window* parent = LookupWindow(window.parent);
    const bool inDialog = parent && parent->kind == Kind::Dialog;
    if (window.label && window.kind == Kind::Static && !inDialog) {
        QPalette palette = window.label->palette();
        // The + 1 is the Windows convention for naming a system colour where a brush is expected,
        // which keeps 0 free to mean no brush.
        palette.setColor(QPalette::Window, SystemColour(COLOR_WINDOW + 1));
        palette.setColor(QPalette::WindowText, SystemColour(COLOR_WINDOWTEXT + 1));
        window.label->setPalette(palette);
    }
    if (window.listbox) {
        QPalette palette = window.listbox->palette();
        palette.setColor(QPalette::Base, SystemColour(COLOR_WINDOW + 1));
        palette.setColor(QPalette::Text, SystemColour(COLOR_WINDOWTEXT + 1));
        palette.setColor(QPalette::Highlight, SystemColour(COLOR_HIGHLIGHT + 1));
        palette.setColor(QPalette::HighlightedText, SystemColour(COLOR_HIGHLIGHTTEXT + 1));
        // The frame around it is drawn in the window frame's colour.
        palette.setColor(QPalette::WindowText, SystemColour(COLOR_WINDOWFRAME + 1));
        window.listbox->setPalette(palette);
    }
}

// No message without a string needs an answer here. The one that carries a text, WM_SETTEXT, goes
// to StaticTextProc.
LRESULT StaticProc(Window&, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT StaticTextProc(Window& window, UINT msg, const char* text) {
    if (msg != WM_SETTEXT) return 0;
    // The record keeps the text even when there is no label, and a null text counts as an empty
    // one. The label is changed before the reader is told, so the new text is already in place by
    // then.
    window.text = text ? text : "";
    if (window.label) {
        window.label->setText(ToQString(window.text));
        if (ReaderListens()) StaticTextChanged(*window.label);
    }
    // The controls a dialog's texts name follow what they say.
    if (const Window* parent = LookupWindow(window.parent);
        parent && parent->kind == Kind::Dialog) {
        NameDialogControls(window.parent);
    }
    return TRUE;
}

// ---- Listbox: the messages -----------------------------------------------------------------

void CreateListboxControl(Window& window, QWidget* parent) {
    auto* list = new ListBox(window.handle, window.style, parent);
    window.listbox = list;
    window.widget = list;
    // In a QAbstractScrollArea the viewport is the widget that gets the mouse and is painted, so
    // it has to lead to the same handle as the list around it.
    MapWidget(list->viewport(), window.handle);
    // The list box branch in there tests window.listbox, not the kind, so this works although
    // MakeControl sets Kind::Listbox only after this function has returned.
    FollowControlColours(window);
}

void PlaceControl(Window& window, QRect geometry) {
    if (window.listbox) {
        // A list box can't just be given its geometry: Place also works out the row height and the
        // number of visible lines from it.
        window.listbox->Place(geometry);
    } else if (window.kind == Kind::ComboBox) {
        PlaceComboBox(window, geometry);
    } else {
        window.widget->setGeometry(geometry);
    }
}

QRect ControlClientRect(const Window& window) {
    if (window.listbox) return window.listbox->ClientRect();
    return QRect(QPoint(0, 0), window.widget->size());
}

// Strings travel as typed pointers, not in lParam. ListboxBufferProc answers LB_GETTEXT and hands
// the rest to ListboxTextProc, which answers the two inserting messages and hands the rest here
// with an lParam of 0. The window must already have its list box, as it is used without a test.
LRESULT ListboxProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListBox& list = *window.listbox;
    switch (msg) {
        case LB_DELETESTRING:
            return list.Delete(Index(wParam));
        case LB_RESETCONTENT:
            list.Clear();
            return LB_OKAY;
        case LB_SETCURSEL:
            return list.SetSelection(Index(wParam));
        case LB_GETCURSEL:
            return list.Selection();
        case LB_GETTEXTLEN:
            return list.TextLength(Index(wParam));
        case LB_GETCOUNT:
            return list.Count();
        case LB_SETTOPINDEX:
            list.SetTop(Index(wParam));
            return LB_OKAY;
        case LB_GETTOPINDEX:
            return list.Top();
        case LB_INITSTORAGE:
            return list.InitStorage(Index(wParam), lParam);
        case WM_VSCROLL:
            // The thumb position is the signed low word of lParam. A negative one is not refused:
            // SetTop brings it up to 0.
            list.Scroll(wParam, static_cast<std::int16_t>(LOWORD(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            list.OnLButtonDown(static_cast<std::int16_t>(LOWORD(lParam)),
                               static_cast<std::int16_t>(HIWORD(lParam)));
            return 0;
        case WM_KEYDOWN:
            list.OnKeyDown(wParam);
            return 0;
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_GETTEXT:
            return LB_ERR;  // these carry a string: see the overloads
        default:
            return 0;
    }
}

LRESULT ListboxTextProc(Window& window, UINT msg, WPARAM wParam, const char* text) {
    // A null text is inserted as an empty line, not refused.
    if (!text) text = "";
    switch (msg) {
        case LB_ADDSTRING:
            return window.listbox->Insert(-1, text);
        case LB_INSERTSTRING:
            return window.listbox->Insert(Index(wParam), text);
        default:
            return ListboxProc(window, msg, wParam, 0);
    }
}

LRESULT ListboxBufferProc(Window& window, UINT msg, WPARAM wParam, char* buffer) {
    if (msg == LB_GETTEXT) return window.listbox->CopyText(Index(wParam), buffer);
    return ListboxTextProc(window, msg, wParam, buffer);
}

// ---- Listbox: the widget -------------------------------------------------------------------

ListBox::ListBox(HWND self, DWORD style, QWidget* parent)
    : QAbstractScrollArea(parent), self_(self), style_(style) {
    if (style & WS_BORDER) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        // This 1 is the same border width that Place and ClientRect take off each side, so the
        // three have to change together.
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setFixedWidth(
        std::min(verticalScrollBar()->sizeHint().width(), kScrollBarWidth));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill the whole
    // exposed area itself, including the part below the last line.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The scroll bar only follows top_, except when the person drags it or turns the wheel.
        if (syncing_) return;
        top_ = std::clamp(value, 0, MaxTop());
        viewport()->update();
    });
}

void ListBox::Place(QRect geometry) {
    setGeometry(geometry);
    const int frame = (style_ & WS_BORDER) ? 1 : 0;
    const int viewHeight = std::max(0, geometry.height() - 2 * frame);
    const int fontHeight = std::max(1, fontMetrics().height());
    const int fontLines = geometry.height() / fontHeight;
    rowHeight_ = fontHeight;
    // The border may cost the list its last line, so the rows are squeezed until as many fit as
    // the outer height has room for. With a height of 160, a border and a 16 pixel font, fontLines
    // is 10 but 158 / 16 gives only 9; the rows become 158 / 10 = 15 pixels high and 10 are
    // visible again.
    if (fontLines > 0 && viewHeight / rowHeight_ < fontLines) {
        rowHeight_ = std::max(1, viewHeight / fontLines);
    }
    // At least one line counts as visible even in a list of no height. Like the lower bound of 1
    // on rowHeight_, this keeps paging and the divisions by the row height meaningful.
    visible_ = std::max(1, viewHeight / rowHeight_);
    Changed();
}

QRect ListBox::ClientRect() const {
    const int frame = (style_ & WS_BORDER) ? 1 : 0;
    // This is measured from the outer size and not from the viewport, so it stays the same when
    // the scroll bar appears or goes.
    return QRect(0, 0, std::max(0, width() - 2 * frame), std::max(0, height() - 2 * frame));
}

void ListBox::Changed() {
    // top_ is corrected at once and not in the queued Refresh, because LB_GETTOPINDEX or a click
    // may use it before then.
    top_ = std::clamp(top_, 0, MaxTop());
    if (!refreshPending_) ScheduleRefresh();
}

QRect ListBox::RowRect(int index) const {
    return QRect(0, (index - top_) * rowHeight_, viewport()->width(), rowHeight_);
}

// Setting the scroll bar's range makes QAbstractScrollArea queue a relayout each time, and each
// repaint request costs its share too; once per turn of the event loop is enough for both,
// however many lines were added meanwhile: a file of a million lines asks for one repaint.
void ListBox::ScheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    // With the list as the context object, Qt drops the queued call if the list is destroyed
    // before its turn comes.
    QMetaObject::invokeMethod(
        this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void ListBox::Refresh() {
    // The flag is cleared first, so a change made during the calls below queues another refresh
    // and is not lost.
    refreshPending_ = false;
    // A screen reader hears of the lines once per turn too.
    if (ReaderListens()) ListLinesChanged(*this);
    // Without this flag, setRange could overwrite top_. Say the bar stands at 80, top_ is now 10
    // and the new maximum is 60: the bar moves to 60 and reports it, top_ would become 60, and
    // setValue would keep it there.
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, MaxTop());
    bar->setPageStep(visible_);
    bar->setValue(top_);
    syncing_ = false;
    viewport()->update();
}

LRESULT ListBox::Insert(int index, std::string_view text) {
    const int count = static_cast<int>(lines_.Size());
    if (index < -1 || index > count) return LB_ERR;
    // -1 means after the last line. From here on index is a real position, which is also what the
    // caller gets back.
    if (index == -1) index = count;
    if (lines_.Size() >= CurrentPlatform().ListboxCapacity() ||
        !lines_.Insert(static_cast<std::size_t>(index), text)) {
        // A full list is reported twice, to the parent by this notification and to the caller by
        // the result. The lines, the selection and the caret are unchanged.
        Notify(LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    if (selection_ >= index) ++selection_;
    // In an empty list the caret is 0 though no line is there. Without the test of count, the
    // first line inserted would push it to 1, past the end.
    if (caret_ >= index && count > 0) ++caret_;
    Changed();
    return index;
}

int ListBox::InsertLines(int index, const char* const* texts, const std::size_t* lengths,
                         int count) {
    // Unlike Insert, this refuses -1: to append, the caller passes the current number of lines.
    // The result is how many lines went in, which may be fewer than asked for.
    if (index < 0 || index > static_cast<int>(lines_.Size())) return -1;
    const std::size_t capacity = CurrentPlatform().ListboxCapacity();
    int inserted = 0;
    if (index == static_cast<int>(lines_.Size())) {
        // Lines after the last move neither the selection nor the caret.
        const std::size_t room = capacity > lines_.Size() ? capacity - lines_.Size() : 0;
        inserted = static_cast<int>(
            lines_.Append(texts, lengths, std::min(static_cast<std::size_t>(count), room)));
    } else {
        for (; inserted < count; ++inserted) {
            const int at = index + inserted;
            const bool hadLines = lines_.Size() > 0;
            if (lines_.Size() >= capacity ||
                !lines_.Insert(static_cast<std::size_t>(at),
                               std::string_view(texts[inserted], lengths[inserted]))) {
                break;
            }
            // The selection and the caret move down as Insert moves them.
            if (selection_ >= at) ++selection_;
            if (caret_ >= at && hadLines) ++caret_;
        }
    }
    if (inserted > 0) Changed();
    // The parent hears once that room ran out, however many lines were left over. Those already
    // inserted stay.
    if (inserted < count) Notify(LBN_ERRSPACE);
    return inserted;
}

LRESULT ListBox::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.Size())) return LB_ERR;
    lines_.Erase(static_cast<std::size_t>(index));
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    if (caret_ > index) --caret_;
    caret_ = std::clamp(caret_, 0, std::max(0, static_cast<int>(lines_.Size()) - 1));
    Changed();
    return Count();
}

void ListBox::Clear() {
    lines_.Clear();
    selection_ = -1;
    caret_ = 0;
    top_ = 0;
    Changed();
}

LRESULT ListBox::InitStorage(int lines, LPARAM bytes) {
    if (lines < 0 || bytes < 0) return LB_ERRSPACE;
    const std::size_t capacity = CurrentPlatform().ListboxCapacity();
    // The min keeps this unsigned subtraction from wrapping around if the list holds more than the
    // capacity.
    const std::size_t room = capacity - std::min(capacity, lines_.Size());
    // The bytes take room a segment at a time as they come: only the starts are made room for.
    lines_.Reserve(std::min(room, static_cast<std::size_t>(lines)));
    // The answer is the number of lines there is now room for in total. With a capacity of 100, 90
    // lines held and 20 asked for, Reserve gets 10 and the answer is 100.
    return static_cast<LRESULT>(
        std::min(capacity, lines_.Size() + static_cast<std::size_t>(lines)));
}

LRESULT ListBox::SetSelection(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.Size())) {
        // An index of -1 is the way to clear the selection, and it too is answered with LB_ERR.
        // Neither path sends LBN_SELCHANGE, since the program itself asked for the change.
        Select(-1, false);
        return LB_ERR;
    }
    Select(index, false);
    EnsureVisible(index);
    return index;
}

// The index must already be checked: a line of the list, or -1 for none. Clearing the selection
// leaves the caret where it was.
void ListBox::Select(int index, bool notify) {
    const bool changed = index != selection_;
    selection_ = index;
    if (index >= 0) caret_ = index;
    viewport()->update();
    if (changed && ReaderListens()) ListSelectionMoved(*this, index);
    // This goes last because the parent's handler runs inside the call and may ask for
    // LB_GETCURSEL, which must already give the new line.
    if (changed && notify) Notify(LBN_SELCHANGE);
}

LRESULT ListBox::TextLength(int index) const {
    const auto line = Line(index);
    return line ? static_cast<LRESULT>(line->size()) : LB_ERR;
}

LRESULT ListBox::CopyText(int index, char* buffer) const {
    if (index < 0 || index >= static_cast<int>(lines_.Size()) || !buffer) return LB_ERR;
    const auto line = static_cast<std::size_t>(index);
    const std::size_t length = lines_.Length(line);
    // The extra byte is the terminating null, which the returned length leaves out. The buffer
    // must therefore hold one byte more than LB_GETTEXTLEN answers.
    std::memcpy(buffer, lines_.Text(line), length + 1);
    return static_cast<LRESULT>(length);
}

int ListBox::CopyLines(int first, int end, char* room, std::size_t size, char separator,
                       std::size_t& used) const {
    used = 0;
    if (first < 0 || end < first || end > Count() || !room) return -1;
    int copied = 0;
    for (auto line = static_cast<std::size_t>(first); line < static_cast<std::size_t>(end);
         ++line) {
        const std::size_t length = lines_.Length(line);
        // Only whole lines are copied, each with its separator and no terminating null. With a
        // size of 10, "abcd" and "efgh" take 5 bytes each and "ij" is left for the next call,
        // which can start at first plus the result. A result of 0 for a range that isn't empty
        // means its first line doesn't fit.
        if (size - used < length + 1) break;
        std::memcpy(room + used, lines_.Text(line), length);
        used += length;
        room[used++] = separator;
        ++copied;
    }
    return copied;
}

std::optional<std::string_view> ListBox::Line(int index) const {
    if (index < 0 || index >= static_cast<int>(lines_.Size())) return std::nullopt;
    return lines_.Line(static_cast<std::size_t>(index));
}

void ListBox::SetTop(int index) {
    // The clamping here lets Scroll and EnsureVisible pass positions beyond either end.
    top_ = std::clamp(index, 0, MaxTop());
    ScheduleRefresh();
}

void ListBox::EnsureVisible(int index) {
    if (index < top_) {
        SetTop(index);
    } else if (index >= top_ + visible_) {
        SetTop(index - visible_ + 1);
    }
}

void ListBox::Scroll(WPARAM code, int position) {
    constexpr WPARAM kThumbPosition = 4;
    constexpr WPARAM kThumbTrack = 5;
    switch (code) {
        case SB_LINEUP:
            SetTop(top_ - 1);
            break;
        case SB_LINEDOWN:
            SetTop(top_ + 1);
            break;
        case SB_PAGEUP:
            SetTop(top_ - visible_);
            break;
        case SB_PAGEDOWN:
            SetTop(top_ + visible_);
            break;
        case SB_TOP:
            SetTop(0);
            break;
        case SB_BOTTOM:
            SetTop(MaxTop());
            break;
        case kThumbPosition:
        case kThumbTrack:
            // The position is a line index, the same unit as the scroll bar's range, so it needs
            // no conversion.
            SetTop(position);
            break;
        default:
            break;
    }
}

void ListBox::Notify(int code) {
    if (!(style_ & LBS_NOTIFY)) return;
    const Window* window = LookupWindow(self_);
    if (!window) return;
    // This is the 16-bit layout of WM_COMMAND: the control's id in wParam, its handle in the low
    // word of lParam and the code in the high word.
    SendMessage(window->parent, WM_COMMAND, window->id,
                MAKELONG(HandleWord(self_), static_cast<WORD>(code)));
}

void ListBox::OnLButtonDown(int x, int y) {
    (void)x;
    SetFocus(self_);
    // A negative y has to be refused here, since integer division rounds towards zero and -3 / 15
    // would pick the top line.
    if (y < 0 || !LookupWindow(self_)) return;
    const int index = top_ + y / rowHeight_;
    if (index >= static_cast<int>(lines_.Size())) return;
    Select(index, true);
}

void ListBox::OnKeyDown(WPARAM vk) {
    if (style_ & LBS_WANTKEYBOARDINPUT) {
        // The parent decides; when it forwards the key itself, nothing is left to do here.
        const Window* window = LookupWindow(self_);
        if (window) {
            SendMessage(window->parent, WM_VKEYTOITEM, vk,
                        MAKELONG(HandleWord(self_), static_cast<WORD>(caret_)));
        }
        return;
    }
    const int last = static_cast<int>(lines_.Size()) - 1;
    if (last < 0) return;
    int target = selection_;
    switch (vk) {
        case VK_UP:
            target = std::max(0, selection_ - 1);
            break;
        case VK_DOWN:
            target = std::min(last, selection_ + 1);
            break;
        case VK_PRIOR:
            target = std::max(0, selection_ - visible_);
            break;
        case VK_NEXT:
            target = std::min(last, std::max(0, selection_) + visible_);
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = last;
            break;
        default:
            return;
    }
    Select(target, true);
    EnsureVisible(target);
}

void ListBox::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QRect area = event->rect();
    painter.fillRect(area, pal.base());
    const int count = static_cast<int>(lines_.Size());
    const int first = top_ + std::max(0, area.top()) / rowHeight_;
    // last is one past the final row drawn. The + 1 takes in a row that is only partly exposed,
    // and count stops the loop at the end of the list.
    const int last = std::min(count, top_ + (area.top() + area.height()) / rowHeight_ + 1);
    const int width = viewport()->width();
    for (int i = first; i < last; ++i) {
        const QRect row(0, (i - top_) * rowHeight_, width, rowHeight_);
        if (i == selection_) {
            painter.fillRect(row, pal.highlight());
            painter.setPen(pal.color(QPalette::HighlightedText));
        } else {
            painter.setPen(pal.color(QPalette::Text));
        }
        painter.drawText(row.adjusted(kTextMargin, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         ToQString(lines_.Line(static_cast<std::size_t>(i))));
    }
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press is passed on by Qt to the parent widget.
        event->ignore();
        return;
    }
    // The press takes its turn in the queue like a key; selecting is the control's answer to it.
    const QPoint p = event->position().toPoint();
    MSG msg;
    msg.hwnd = self_;
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = 0x0001;
    // Each coordinate is cut to 16 bits and regains its sign in ListboxProc: -3 travels as 0xFFFD
    // and is read back as -3.
    msg.lParam = MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
    msg.time = MessageTime();
    Enqueue(msg);
    event->accept();
}

// Without double-click messages the second press of a double click is a press like any other.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// Qt calls this when a scroll bar moves. There is nothing to shift, as the valueChanged handler
// and Refresh repaint the rows from top_.
void ListBox::scrollContentsBy(int, int) {}

}  // namespace win::qt

namespace win {

int InsertListboxLines(HWND hwnd, int index, const char* const* texts, const std::size_t* lengths,
                       int count) {
    qt::Window* window = qt::LookupWindow(hwnd);
    // -1 stands for a handle that isn't a list box as well as for an index out of range; 0 means
    // that no line was inserted.
    if (!window || window->kind != qt::Kind::Listbox) return -1;
    return window->listbox->InsertLines(index, texts, lengths, count);
}

int CopyListboxLines(HWND hwnd, int first, int end, char* room, std::size_t size, char separator,
                     std::size_t* used) {
    std::size_t written = 0;
    const qt::Window* window = qt::LookupWindow(hwnd);
    const int copied = window && window->kind == qt::Kind::Listbox
                           ? window->listbox->CopyLines(first, end, room, size, separator, written)
                           : -1;
    // The caller may pass null if the byte count doesn't matter. When the copy is refused, the
    // count is 0.
    if (used) *used = written;
    return copied;
}

}  // namespace win

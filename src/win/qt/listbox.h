// The "Listbox" control: byte lines of uniform height over a scroll area of our own. Only the
// rows in view are ever painted, and appending or removing the last line costs the same on a
// list of a million lines as on one of ten, so the Tape never slows down as it grows.
#pragma once

#include <QAbstractScrollArea>
#include <algorithm>
#include <optional>
#include <string_view>

#include "win/qt/line_store.h"
#include "win/win.h"

namespace win::qt {

class ListBox : public QAbstractScrollArea {
  public:
    ListBox(HWND self, DWORD style, QWidget* parent);

    // Outer geometry in the parent's client coordinates; sets the row height so that a list
    // made N font lines tall shows N whole rows.
    void Place(QRect geometry);
    QRect ClientRect() const;

    LRESULT Insert(int index, std::string_view text);  // -1 appends
    // As win::InsertListboxLines.
    int InsertLines(int index, const char* const* texts, const std::size_t* lengths, int count);
    LRESULT Delete(int index);
    void Clear();
    LRESULT SetSelection(int index);
    LRESULT Selection() const { return selection_ < 0 ? LB_ERR : selection_; }
    LRESULT TextLength(int index) const;
    LRESULT CopyText(int index, char* buffer) const;
    // As win::CopyListboxLines.
    int CopyLines(int first, int end, char* room, std::size_t size, char separator,
                  std::size_t& used) const;
    LRESULT Count() const { return static_cast<LRESULT>(lines_.Size()); }
    std::optional<std::string_view> Line(int index) const;
    LRESULT InitStorage(int lines, LPARAM bytes);

    int Top() const { return top_; }
    void SetTop(int index);
    void Scroll(WPARAM code, int position);
    int VisibleLines() const { return visible_; }
    // A line's row in the viewport's coordinates (outside it when scrolled away).
    QRect RowRect(int index) const;

    void OnLButtonDown(int x, int y);
    void OnKeyDown(WPARAM vk);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int MaxTop() const { return std::max(0, static_cast<int>(lines_.Size()) - visible_); }
    void Changed();
    void ScheduleRefresh();
    void Refresh();
    void EnsureVisible(int index);
    void Notify(int code);
    void Select(int index, bool notify);

    HWND self_;
    DWORD style_;
    LineStore lines_;
    int selection_ = -1;
    int caret_ = 0;
    int top_ = 0;
    int rowHeight_ = 1;
    int visible_ = 1;
    bool refreshPending_ = false;
    bool syncing_ = false;
};

}  // namespace win::qt

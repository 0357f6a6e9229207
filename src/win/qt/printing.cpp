// The print dialogs on QPrintDialog, and printers' contexts on QPrinter: the desktop's CUPS
// queues, or a PDF file.
//
// A job is spooled: each line drawn and each page end go to a temporary file, and only ENDDOC
// plays them onto the printer. Qt cannot take back a document it has begun to send (a CUPS
// job, a PDF file being written), so this is what lets an abandoned job send nothing, while
// the memory a job takes stays the same however many pages it has. A PDF file is written as
// the Tape files are, whole or not at all: Qt's own PDF output does not say when a write
// fails, and would leave a broken file under the chosen name.

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/qt/backend.h"

namespace win {

// The settings of the print dialog that a job keeps; a plain record, so that the block holding
// it can be copied and handed back as the program pleases.
struct DEVMODE {
    // Filled with at most 31 bytes, so the last one stays zero and a longer queue name is cut.
    // ApplyMode never reads it; the full name travels in the DEVNAMES block.
    char dmDeviceName[32] = {};
    WORD dmSize = sizeof(DEVMODE);
    WORD dmOrientation = 1;  // 1 portrait, 2 landscape
    WORD dmCopies = 1;
    WORD dmColor = 2;   // 1 monochrome, 2 colour
    WORD dmDuplex = 1;  // 1 one-sided, 2 long edge, 3 short edge
    // A QPageSize id. When it is Custom, or an id Qt does not accept, ApplyMode builds the page
    // from the two point sizes below.
    int pageSizeId = QPageSize::A4;
    double pageWidthPt = 0;  // a custom page size
    double pageHeightPt = 0;
    double marginsPt[4] = {};  // left, top, right, bottom
};

namespace qt {

namespace {

// These two words are what a DEVNAMES block holds as its driver and what PrinterFor compares
// against, case and all, so a caller of CreateDC has to pass one of them exactly.
constexpr const char* kCupsDriver = "CUPS";
constexpr const char* kPdfDriver = "PDF";
// The printer's default font: the 22-character column lines up only in a fixed pitch.
constexpr double kDefaultFontPoints = 10;

// The tag byte that opens each spool record. Text is followed by two qint32 and a QString, PageEnd
// by nothing; the writers and Play have to agree on this layout, as the file holds no lengths to
// skip by.
enum class Record : qint8 { Text = 1, PageEnd = 2 };

// How a job ended.
using Outcome = seam::PrintJobRecord::Outcome;

// File names pass through QFile's own encoding in both directions, while queue names are converted
// as UTF-8, so the two kinds of name must not share a helper.
QString FromPath(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool IsPdf(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

// The bytes of a PDF, into a file that takes the chosen one's place only once every byte of
// it is on the disk.
class PdfFile final : public QIODevice {
  public:
    bool Create(const std::string& target) { return file_.Create(target) && open(WriteOnly); }
    bool Commit() {
        close();
        return file_.Commit();
    }
    int Error() const { return file_.Error(); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        file_.Write({data, static_cast<std::size_t>(size)});
        return file_.Ok() ? size : -1;
    }

  private:
    FileReplacement file_;
};

class PrinterJob final : public PrinterSurface {
  public:
    explicit PrinterJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font_.setStyleHint(QFont::Monospace);
        font_.setFixedPitch(true);
        font_.setPointSizeF(kDefaultFontPoints);
    }
    ~PrinterJob() override {
        if (state_ == State::Started) Finish(Outcome::Abandoned);
    }

    QPaintDevice* Device() override { return printer_.get(); }
    QFont DefaultFont() const override { return font_; }
    int PageHeight() const override { return printer_->height(); }
    void Text(int x, int y, int ascent, const QString& text) override {
        if (state_ != State::Started) return;
        errno = 0;
        out_ << static_cast<qint8>(Record::Text) << static_cast<qint32>(x)
             << static_cast<qint32>(y + ascent) << text;
        NoteSpoolFailure();
        ++linesDrawn_;
    }

    // The errno of the failure that ended the job, 0 when the printer gave none.
    int Error() const { return error_; }

    // Accepted in any state, and a null procedure takes the earlier one away.
    int SetAbortProc(AbortProc proc) {
        abortProc_ = proc;
        return 1;
    }

    int StartDoc(std::string name) {
        if (state_ != State::Idle || !Ready()) return SP_ERROR;
        spool_ = std::make_unique<QTemporaryFile>();
        if (!spool_->open()) {
            error_ = errno != 0 ? errno : EIO;
            spool_.reset();
            return SP_OUTOFDISK;
        }
        out_.setDevice(spool_.get());
        document_ = std::move(name);
        printer_->setDocName(ToQString(document_));
        state_ = State::Started;
        return 1;
    }

    int NewFrame(HDC hdc) {
        if (state_ != State::Started) return SP_ERROR;
        errno = 0;
        out_ << static_cast<qint8>(Record::PageEnd);
        NoteSpoolFailure();
        const int page = ++pageEnds_;
        if (out_.status() != QDataStream::Ok) {
            Finish(Outcome::Failed);
            return SP_OUTOFDISK;
        }
        // The abort procedure runs the program's messages meanwhile, so `this` is looked up
        // again: the program may have let the context go.
        if (abortProc_ && !abortProc_(hdc, 0)) {
            if (PrinterJob* job = Of(hdc)) job->Finish(Outcome::Abandoned);
            return SP_APPABORT;
        }
        if (!Of(hdc)) return SP_ERROR;
        if (seam::StandIn* standIn = CurrentPlatform().standIn()) standIn->PageSpooled(page);
        return 1;
    }

    int EndDoc(HDC hdc) {
        if (state_ != State::Started) return SP_ERROR;
        const bool sent = out_.status() == QDataStream::Ok && Play(hdc);
        Finish(sent ? Outcome::Printed : Outcome::Failed);
        return sent ? 1 : SP_ERROR;
    }

    // Null when PrinterOf gives nothing or another kind of surface, which is how callers notice a
    // context that has gone or was never a printer's.
    static PrinterJob* Of(HDC hdc) { return dynamic_cast<PrinterJob*>(PrinterOf(hdc)); }

  private:
    enum class State { Idle, Started, Ended };

    // Whether the printer can take a job: a PDF file that can be written, or a queue that is
    // there.
    bool Ready() const {
        // An existing target must be a writable file, so a folder of that name is refused; a new
        // one needs a writable folder to be created in.
        if (IsPdf(*printer_)) {
            const QString path = printer_->outputFileName();
            if (path.isEmpty()) return false;
            const QFileInfo file(path);
            if (file.exists()) return file.isFile() && file.isWritable();
            const QFileInfo folder(file.absolutePath());
            return folder.isDir() && folder.isWritable();
        }
        // The queue is looked up again at STARTDOC because it may have been removed since the
        // context was made.
        return !printer_->printerName().isEmpty() &&
               !QPrinterInfo::printerInfo(printer_->printerName()).isNull();
    }

    // The first failure of the spool's writes, which the stream only marks.
    void NoteSpoolFailure() {
        if (error_ == 0 && out_.status() != QDataStream::Ok) error_ = errno != 0 ? errno : EIO;
    }

    // The spooled pages onto the printer. A cancel that comes now comes too late: the
    // document was whole at ENDDOC. The abort procedure still runs between pages, so that the
    // windows go on painting while a long document is sent.
    bool Play(HDC hdc) {
        out_.setDevice(nullptr);
        errno = 0;
        if (!spool_->seek(0)) {
            error_ = errno != 0 ? errno : EIO;
            return false;
        }
        // A PDF is laid out as the printer lays it out, and written through a file of ours.
        QPagedPaintDevice* pages = printer_.get();
        std::unique_ptr<PdfFile> pdf;
        std::unique_ptr<QPdfWriter> writer;
        if (IsPdf(*printer_)) {
            pdf = std::make_unique<PdfFile>();
            if (!pdf->Create(ToPath(printer_->outputFileName()))) {
                error_ = pdf->Error();
                return false;
            }
            writer = std::make_unique<QPdfWriter>(pdf.get());
            writer->setResolution(printer_->resolution());
            writer->setPageLayout(printer_->pageLayout());
            writer->setTitle(printer_->docName());
            writer->setCreator(printer_->creator());
            pages = writer.get();
        }
        QDataStream in(spool_.get());
        QPainter painter;
        if (!painter.begin(pages)) return false;
        painter.setFont(font_);
        painter.setPen(Qt::black);
        bool pageEnded = false;  // the next text goes on a new page
        while (!in.atEnd()) {
            qint8 kind = 0;
            in >> kind;
            if (static_cast<Record>(kind) == Record::Text) {
                qint32 x = 0;
                qint32 baseline = 0;
                QString text;
                in >> x >> baseline >> text;
                if (std::exchange(pageEnded, false)) pages->newPage();
                painter.drawText(QPoint(x, baseline), text);
            } else {
                // A page ended twice stands blank between.
                if (pageEnded) pages->newPage();
                pageEnded = true;
                if (abortProc_) abortProc_(hdc, 0);
            }
            if (in.status() != QDataStream::Ok) break;
        }
        const bool read = in.status() == QDataStream::Ok;
        if (!read && error_ == 0) error_ = EIO;
        if (!painter.end() || !read) return false;
        if (pdf && !pdf->Commit()) {
            error_ = pdf->Error();
            return false;
        }
        return true;
    }

    void Finish(Outcome outcome) {
        state_ = State::Ended;
        out_.setDevice(nullptr);
        spool_.reset();
        if (seam::StandIn* standIn = CurrentPlatform().standIn()) {
            seam::PrintJobRecord record;
            record.document = document_;
            if (IsPdf(*printer_)) {
                record.file = ToPath(printer_->outputFileName());
            } else {
                record.printer = printer_->printerName().toStdString();
            }
            record.pageEnds = pageEnds_;
            record.linesDrawn = linesDrawn_;
            record.vertRes = printer_->height();
            const QFontMetrics metrics(font_, printer_.get());
            record.lineHeight = metrics.height() + std::max(0, metrics.leading());
            record.outcome = outcome;
            standIn->PrintJobEnded(record);
        }
    }

    std::unique_ptr<QPrinter> printer_;
    QFont font_;
    AbortProc abortProc_ = nullptr;
    State state_ = State::Idle;
    std::unique_ptr<QTemporaryFile> spool_;
    QDataStream out_;
    std::string document_;
    int pageEnds_ = 0;
    int linesDrawn_ = 0;
    int error_ = 0;
};

// ---- The blocks of a choice of printer -----------------------------------------------------

std::string Name(const QPrinter& printer) {
    return IsPdf(printer) ? std::string(kPdfDriver) : printer.printerName().toStdString();
}

// Lays out the header followed by three zero-terminated strings, with offsets counted from the
// start of the block. Driver "CUPS" starts right after the header and takes five bytes; a device
// "Office" then starts at header + 5 and the output at header + 12.
HGLOBAL DevNamesBlock(const QPrinter& printer) {
    const std::string driver = IsPdf(printer) ? kPdfDriver : kCupsDriver;
    const std::string device = Name(printer);
    const std::string output =
        IsPdf(printer) ? ToPath(printer.outputFileName()) : printer.printerName().toStdString();
    DEVNAMES names;
    // Room for the header comes first so that the offsets are right; its contents are copied in
    // last, once they are known.
    std::vector<unsigned char> bytes(sizeof names);
    const auto append = [&bytes](const std::string& text) {
        const auto at = static_cast<WORD>(bytes.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    };
    names.wDriverOffset = append(driver);
    names.wDeviceOffset = append(device);
    names.wOutputOffset = append(output);
    names.wDefault =
        !IsPdf(printer) && printer.printerName() == QPrinterInfo::defaultPrinterName() ? 1 : 0;
    std::memcpy(bytes.data(), &names, sizeof names);
    return NewGlobalBlock(std::move(bytes));
}

// The counterpart of ApplyMode: a setting added to one has to be added to the other, or it is lost
// between two dialogs.
HGLOBAL DevModeBlock(const QPrinter& printer) {
    DEVMODE mode;
    const std::string name = Name(printer);
    std::strncpy(mode.dmDeviceName, name.c_str(), sizeof mode.dmDeviceName - 1);
    const QPageLayout layout = printer.pageLayout();
    mode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    mode.dmCopies = static_cast<WORD>(std::clamp(printer.copyCount(), 1, 0xFFFF));
    mode.dmColor = printer.colorMode() == QPrinter::Color ? 2 : 1;
    // Anything but the two double-sided modes, Qt's automatic one included, is recorded as
    // one-sided.
    mode.dmDuplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                    : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                    : 1;
    mode.pageSizeId = layout.pageSize().id();
    const QSizeF points = layout.pageSize().size(QPageSize::Point);
    mode.pageWidthPt = points.width();
    mode.pageHeightPt = points.height();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    mode.marginsPt[0] = margins.left();
    mode.marginsPt[1] = margins.top();
    mode.marginsPt[2] = margins.right();
    mode.marginsPt[3] = margins.bottom();
    std::vector<unsigned char> bytes(sizeof mode);
    std::memcpy(bytes.data(), &mode, sizeof mode);
    return NewGlobalBlock(std::move(bytes));
}

// A printer for the names of a DEVNAMES block; none for a queue that is not there.
std::unique_ptr<QPrinter> PrinterFor(const std::string& driver, const std::string& device,
                                     const std::string& output) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The path is not checked here; StartDoc does that through Ready, so a context for an
    // unwritable file can be made but not started.
    if (driver == kPdfDriver) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(FromPath(output));
        return printer;
    }
    // Checked beforehand because setPrinterName leaves the printer unchanged when it does not know
    // the name, and the job would then go to another queue.
    if (driver != kCupsDriver || QPrinterInfo::printerInfo(QString::fromStdString(device)).isNull())
        return nullptr;
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(QString::fromStdString(device));
    return printer;
}

// Size and orientation come before the margins, which Qt holds against the page as it is then laid
// out. Values outside the known ones fall back: orientation to portrait, colour mode to colour,
// duplex to one-sided, zero copies to one.
void ApplyMode(QPrinter& printer, const DEVMODE& mode) {
    QPageSize size(static_cast<QPageSize::PageSizeId>(mode.pageSizeId));
    if (mode.pageSizeId == QPageSize::Custom || !size.isValid()) {
        size = QPageSize(QSizeF(mode.pageWidthPt, mode.pageHeightPt), QPageSize::Point);
    }
    // When neither the id nor the point sizes make a page, the printer keeps the size it had.
    if (size.isValid()) printer.setPageSize(size);
    printer.setPageOrientation(mode.dmOrientation == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    printer.setPageMargins(
        QMarginsF(mode.marginsPt[0], mode.marginsPt[1], mode.marginsPt[2], mode.marginsPt[3]),
        QPageLayout::Point);
    printer.setCopyCount(std::max<int>(1, mode.dmCopies));
    printer.setColorMode(mode.dmColor == 1 ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(mode.dmDuplex == 2   ? QPrinter::DuplexLongSide
                      : mode.dmDuplex == 3 ? QPrinter::DuplexShortSide
                                           : QPrinter::DuplexNone);
}

// The printer a dialog starts on: the blocks given, else the desktop's default.
std::unique_ptr<QPrinter> StartingPrinter(const PRINTDLG& pd) {
    std::unique_ptr<QPrinter> printer;
    // A block no longer than the header holds no strings and is ignored. The header is copied out,
    // as the bytes need not be aligned for it.
    if (const std::vector<unsigned char>* names = GlobalBytes(pd.hDevNames);
        names && names->size() > sizeof(DEVNAMES)) {
        DEVNAMES header;
        std::memcpy(&header, names->data(), sizeof header);
        // Reads to the zero or to the end of the block, whichever comes first, so a bad offset
        // gives an empty string and a missing zero does not run past the block.
        const auto text = [names](WORD offset) {
            if (offset >= names->size()) return std::string();
            const char* start = reinterpret_cast<const char*>(names->data()) + offset;
            return std::string(start, strnlen(start, names->size() - offset));
        };
        printer = PrinterFor(text(header.wDriverOffset), text(header.wDeviceOffset),
                             text(header.wOutputOffset));
    }
    // Reached without names, and also when the named queue is gone; the mode block is applied in
    // either case.
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (const std::vector<unsigned char>* mode = GlobalBytes(pd.hDevMode);
        mode && mode->size() >= sizeof(DEVMODE)) {
        DEVMODE m;
        std::memcpy(&m, mode->data(), sizeof m);
        ApplyMode(*printer, m);
    }
    // Overrides the copies in the mode block, which PrintDlg always stores as 1; zero leaves them
    // as they are.
    if (pd.nCopies > 0) printer->setCopyCount(pd.nCopies);
    return printer;
}

QWidget* OwnerWidget(HWND owner) {
    const Window* window = LookupWindow(owner);
    return window && window->widget ? window->widget->window() : nullptr;
}

// The person chooses in Qt's print dialog, the program's queue running meanwhile.
bool ShowPrintDialog(QPrinter& printer, const PRINTDLG& pd) {
    const bool pdf = IsPdf(printer);
    const QString file = printer.outputFileName();
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, OwnerWidget(pd.hwndOwner));
    // The dialog makes its printer the first queue it lists as it is built; a PDF file given
    // back to it is what it then shows, its name in the file name box.
    if (pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    const bool setup = (pd.Flags & PD_PRINTSETUP) != 0;
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, !(pd.Flags & PD_NOSELECTION));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, !(pd.Flags & PD_NOPAGENUMS));
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (setup) {
        // Setup only chooses: nothing is printed on its OK.
        dialog->setWindowTitle(QStringLiteral("Print Setup"));
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("OK"));
            }
        }
    }
    const auto opened = [&dialog] {
        if (seam::StandIn* standIn = CurrentPlatform().standIn())
            standIn->Shown(seam::RealDialog::Print, HWND{}, dialog.data());
    };
    const bool accepted = RunDialogWait(*dialog, opened) == QDialog::Accepted;
    delete dialog.data();
    return accepted;
}

bool Choose(QPrinter& printer, const PRINTDLG& pd) {
    seam::PrintDialogRecord asked;
    asked.owner = pd.hwndOwner;
    asked.setup = (pd.Flags & PD_PRINTSETUP) != 0;
    asked.flags = pd.Flags;
    if (IsPdf(printer)) {
        asked.file = ToPath(printer.outputFileName());
    } else {
        asked.printer = printer.printerName().toStdString();
    }
    seam::StandIn* standIn = CurrentPlatform().standIn();
    const std::optional<seam::PrintAnswer> answer =
        standIn ? standIn->AnswerPrintDialog(asked) : std::nullopt;
    if (!answer) return ShowPrintDialog(printer, pd);
    switch (answer->choice) {
        case seam::PrintAnswer::Choice::Cancel:
            return false;
        case seam::PrintAnswer::Choice::Accept:
            return true;
        case seam::PrintAnswer::Choice::PdfFile:
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FromPath(answer->file));
            return true;
        case seam::PrintAnswer::Choice::DefaultPrinter: {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull()) return false;
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(info.printerName());
            return true;
        }
    }
    return false;
}

}  // namespace

}  // namespace qt

using namespace qt;

// On FALSE the record and its blocks are untouched. On TRUE the old handles have been freed and
// replaced, so a copy of them kept elsewhere no longer serves.
BOOL PrintDlg(PRINTDLG* pd) {
    if (!pd || !QCoreApplication::instance()) return FALSE;
    std::unique_ptr<QPrinter> printer = StartingPrinter(*pd);
    if (!Choose(*printer, *pd)) return FALSE;
    if (pd->hDevNames != HGLOBAL{}) GlobalFree(pd->hDevNames);
    if (pd->hDevMode != HGLOBAL{}) GlobalFree(pd->hDevMode);
    // The copies are the program's to make: the printer prints one.
    pd->nCopies = static_cast<WORD>(std::clamp(printer->copyCount(), 1, 0xFFFF));
    // After the count is read and before the mode block is built: a choice of 3 gives nCopies 3
    // and dmCopies 1, so the program's three passes do not become nine.
    printer->setCopyCount(1);
    pd->hDevNames = DevNamesBlock(*printer);
    pd->hDevMode = DevModeBlock(*printer);
    // The blocks are already built, since the printer moves into the job here. Without the flag
    // hDC is left alone and the printer is dropped.
    if (pd->Flags & PD_RETURNDC) {
        pd->hDC = NewPrinterDc(std::make_unique<PrinterJob>(std::move(printer)));
    }
    return TRUE;
}

// Null device and output count as empty strings, and output matters only for a PDF file. The
// copies in devMode are kept as given, unlike in PrintDlg.
HDC CreateDC(const char* driver, const char* device, const char* output, const DEVMODE* devMode) {
    if (!driver || !QCoreApplication::instance()) return HDC{};
    std::unique_ptr<QPrinter> printer =
        PrinterFor(driver, device ? device : "", output ? output : "");
    if (!printer) return HDC{};
    if (devMode) ApplyMode(*printer, *devMode);
    return NewPrinterDc(std::make_unique<PrinterJob>(std::move(printer)));
}

int Escape(HDC hdc, int escape, int count, const char* input, void* output) {
    PrinterJob* job = PrinterJob::Of(hdc);
    if (!job) return SP_ERROR;
    int result = 0;
    switch (escape) {
        case STARTDOC: {
            const std::size_t length =
                input ? strnlen(input, count > 0 ? static_cast<std::size_t>(count) : 0) : 0;
            return job->StartDoc(std::string(input ? input : "", length));
        }
        case NEWFRAME:
            result = job->NewFrame(hdc);
            break;
        case ENDDOC:
            result = job->EndDoc(hdc);
            break;
        default:
            return 0;  // not an escape this printer knows
    }
    // The abort procedure may have let the context go meanwhile.
    if (output) {
        const PrinterJob* still = PrinterJob::Of(hdc);
        *static_cast<int*>(output) = result < 0 && still ? still->Error() : 0;
    }
    return result;
}

// A separate overload for a function pointer, which has no implicit conversion to the const char*
// of the other one.
int Escape(HDC hdc, int escape, int, AbortProc input, void*) {
    PrinterJob* job = PrinterJob::Of(hdc);
    if (!job) return SP_ERROR;
    return escape == SETABORTPROC ? job->SetAbortProc(input) : 0;
}

}  // namespace win

/*
 * Runs the dialog that imports, pastes or creates free curves and can link them to an X dataset.
 * The constructor builds just the widgets its form needs, so methods shared by several forms test
 * members such as m_table, m_files and m_threshold before using them. m_choice holds the chosen
 * dataset and the column options: clicks change it, and ShowChoice() writes it back to the
 * widgets. OK records the result in the caller's request and closes, while the action button
 * imports or creates at once and leaves the dialog open, with ShowAdded() bringing the lists up to
 * date.
 */
#include "tables/ui/LinkDialog.h"

#include "core/AppSettings.h"
#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/NumberEntry.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/HideThresholdBox.h"
#include "frame/ui/LineEditNumber.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeCurveCreation.h"
#include "graph/ui/FileDialogEx.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphFreeCurveImport.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using linkdialog::Form;
using linkdialog::Text;
namespace text = linkdialog::text;

// Identifiers of the creation fields and the action buttons.
constexpr int kPoints = 1196, kXMin = 1151, kXMax = 1152, kCurves = 1467, kYMin = 1468, kYMax = 1469;
constexpr int kImportButton = 5, kSelectFilesButton = 3;
constexpr double kMaxThreshold = 100000;
constexpr int kVisibleRows = 7;

QString FromText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A number in the project's first number format.
std::string Formatted(const AppSettings& settings, double value)
{
    // The project's format is used only if it has a floating conversion, since the value is a
    // double; otherwise the number is printed with up to 14 significant digits.
    const std::string_view format = settings.numberFormat(0);
    return platform::formatDouble(value, platform::isFloatingConversion(format) ? format : "%-.14g");
}

// Zero and negative multipliers count as 1, so that CreateCurves() can divide by the result.
double Multiplier(double multiplier)
{
    return multiplier > 0 ? multiplier : 1.0;
}

// The dialog's labels and buttons, by the identifiers of their controls (or
// of the fields they name).
constexpr uint32_t kFreeCurvesLabel = 1400, kFormulasLabel = 1401, kDataFilesLabel = 1402, kReverseLabel = 1417,
                   kCreateLabel = 1403, kSelectFilesLabel = 1404, kTMinLabel = 1405, kTMaxLabel = 1406,
                   kFirstColumnUse = 1013;

const platform::StringEntry kLinkDialogStrings[] = {
    {kFreeCurvesLabel, "Free curves:"},
    {kFormulasLabel, "Formulas:"},
    {kDataFilesLabel, "Data files:"},
    {kFirstColumnUse, "Read X values from column No. 1 and use linear interpolation if needed"},
    {kFirstColumnUse + 1, "Ignore first column of data and read Y values from the remaining columns"},
    {kFirstColumnUse + 2, "Treat all available data as Y values"},
    {kReverseLabel, "Reverse order of Y values"},
    {kCurves, "Number of new curves:"},
    {kPoints, "Number of points:"},
    {kXMin, "xMin ="},
    {kXMax, "xMax ="},
    {kTMinLabel, "tMin ="},
    {kTMaxLabel, "tMax ="},
    {kYMin, "yMin ="},
    {kYMax, "yMax ="},
    {kCreateLabel, "Create"},
    {kSelectFilesLabel, "Select data files..."},
};

const frame::DialogTexts LinkDialogText(CLinkDialog::kDialogId, kLinkDialogStrings);

} // namespace

CLinkDialog::CLinkDialog(CGraphView& view, AppSettings& settings, XDatasetLinkRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_settings(settings)
    , m_request(request)
    , m_choice(request.form, view.curves().xDatasetCount(), request)
    , m_runFileDialog(ShowImportDialog)
{
    linkdialog::RegisterLinkDialogStrings();
    const Form form = request.form;
    setWindowTitle(FromText(linkdialog::Caption(form)));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);

    // The Create form gets no table and no linked list. FillTable() and ShowChoice() skip their
    // table parts there because m_table is not set.
    if (form != Form::Create) {
        auto* top = new QWidget(split);
        auto* topLayout = new QVBoxLayout(top);
        topLayout->setContentsMargins(0, 0, 0, 0);
        m_datasetsHeading = new QLabel(top);
        m_datasetsHeading->setObjectName(QStringLiteral("1354"));
        topLayout->addWidget(m_datasetsHeading);
        BuildTable(top);
        topLayout->addWidget(m_table);

        auto* bottom = new QSplitter(Qt::Horizontal, split);
        auto* linkedArea = new QWidget(bottom);
        auto* linkedLayout = new QGridLayout(linkedArea);
        linkedLayout->setContentsMargins(0, 0, 0, 0);
        m_linkedHeading = new QLabel(linkedArea);
        m_linkedHeading->setObjectName(QStringLiteral("1353"));
        m_linked = new QListWidget(linkedArea);
        m_linked->setObjectName(QStringLiteral("1080"));
        m_freeCurveCount = new QLabel(QStringLiteral("0"), linkedArea);
        m_freeCurveCount->setObjectName(QStringLiteral("1345"));
        m_formulaCount = new QLabel(QStringLiteral("0"), linkedArea);
        m_formulaCount->setObjectName(QStringLiteral("1346"));
        linkedLayout->addWidget(m_linkedHeading, 0, 0, 1, 4);
        linkedLayout->addWidget(m_linked, 1, 0, 1, 4);
        linkedLayout->addWidget(new QLabel(LinkDialogText(kFreeCurvesLabel), linkedArea), 2, 0);
        linkedLayout->addWidget(m_freeCurveCount, 2, 1);
        linkedLayout->addWidget(new QLabel(LinkDialogText(kFormulasLabel), linkedArea), 2, 2);
        linkedLayout->addWidget(m_formulaCount, 2, 3);
        // The folder label and the file list exist together, in the Import form only, which is why
        // ShowFiles() tests just m_files.
        if (form == Form::Import) {
            auto* filesArea = new QWidget(bottom);
            auto* filesLayout = new QVBoxLayout(filesArea);
            filesLayout->setContentsMargins(0, 0, 0, 0);
            filesLayout->addWidget(new QLabel(LinkDialogText(kDataFilesLabel), filesArea));
            m_folder = new QLabel(filesArea);
            m_folder->setObjectName(QStringLiteral("1416"));
            m_files = new QListWidget(filesArea);
            m_files->setObjectName(QStringLiteral("1081"));
            filesLayout->addWidget(m_folder);
            filesLayout->addWidget(m_files);
        }
    }

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("1093"));
    layout->addWidget(m_note);

    if (form == Form::Import || form == Form::Paste) {
        for (int mode = 0; mode < 3; ++mode) {
            // The mode, 0 to 2, is added to the first identifier for both text and name, so mode 2
            // gives 1015. OnAction() later casts the same number to plotdata::ColumnMode, so the
            // order of these buttons must match that type.
            auto* button = new QRadioButton(LinkDialogText(kFirstColumnUse + static_cast<uint32_t>(mode)), this);
            button->setObjectName(QString::number(1013 + mode));
            m_columnUse[static_cast<size_t>(mode)] = button;
            layout->addWidget(button);
            // The clicked signal comes from the user alone; setChecked() in ShowChoice() does not
            // emit it, so redrawing the buttons cannot feed back into m_choice.
            connect(button, &QRadioButton::clicked, this, [this, mode] {
                m_choice.SetColumnMode(mode);
                ShowChoice();
            });
        }
        m_reverse = new QCheckBox(LinkDialogText(kReverseLabel), this);
        m_reverse->setObjectName(QStringLiteral("1417"));
        layout->addWidget(m_reverse);
        connect(m_reverse, &QCheckBox::clicked, this, [this](bool ticked) { m_choice.SetReverse(ticked); });
    }

    if (form == Form::CreateAndLink || form == Form::Create) {
        auto* fields = new QFormLayout;
        const bool time = m_view.isTimeGraph();
        // The fields show axis values times the multiplier, and CreateCurves() divides by it
        // again: with a multiplier of 1000 an m_xMax of 0.5 is shown as 500 and read back as 0.5.
        const double mX = Multiplier(m_view.state().m_xAxis.multiplier);
        // A time graph changes only the two labels; the fields keep the identifiers kXMin and
        // kXMax, by which field() finds them.
        const std::pair<int, QString> rows[] = {
            {kCurves, LinkDialogText(kCurves)},
            {kPoints, LinkDialogText(kPoints)},
            {kXMin, LinkDialogText(time ? kTMinLabel : kXMin)},
            {kXMax, LinkDialogText(time ? kTMaxLabel : kXMax)},
            {kYMin, LinkDialogText(kYMin)},
            {kYMax, LinkDialogText(kYMax)},
        };
        for (const auto& [id, label] : rows) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::number(id));
            fields->addRow(label, edit);
            m_fields.push_back({id, edit});
        }
        field(kCurves)->setText(QStringLiteral("1"));
        field(kPoints)->setText(QStringLiteral("101"));
        field(kXMin)->setText(FromText(Formatted(settings, m_view.state().m_xMin * mX)));
        field(kXMax)->setText(FromText(Formatted(settings, m_view.state().m_xMax * mX)));
        field(kYMin)->setText(QStringLiteral("0"));
        field(kYMax)->setText(QStringLiteral("0"));
        layout->addLayout(fields);
    }

    if (form != Form::Import) {
        // The upper limit is passed as a number and as a text, so a change of kMaxThreshold has to
        // be made in both.
        m_threshold = new frame::CHideThresholdBox(this, kMaxThreshold, "100000", false);
        m_threshold->SetThreshold(m_view.curveSet().hideNewCurvesLimit());
        layout->addWidget(m_threshold);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LinkDialogText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LinkDialogText.shared(frame::ids::ButtonCancel));
    // Buttons with ActionRole neither accept nor reject the dialog, so it stays open after their
    // work.
    if (form == Form::Import || form == Form::CreateAndLink) {
        // The Import form's button starts without a text; ShowFiles() sets it at the end of the
        // constructor and again whenever the files change.
        m_action = buttons->addButton(form == Form::Import ? QString() : LinkDialogText(kCreateLabel),
                                      QDialogButtonBox::ActionRole);
        m_action->setObjectName(QString::number(kImportButton));
        connect(m_action, &QPushButton::clicked, this, [this] { OnAction(); });
    }
    if (form == Form::Import) {
        QPushButton* select = buttons->addButton(LinkDialogText(kSelectFilesLabel), QDialogButtonBox::ActionRole);
        select->setObjectName(QString::number(kSelectFilesButton));
        connect(select, &QPushButton::clicked, this, [this] { OnSelectFiles(); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CLinkDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLinkDialog::reject);
    layout->addWidget(buttons);

    // These calls come last because they need the finished widgets: ShowFiles() writes on
    // m_action. FillTable() goes before ShowChoice() so that m_choice knows the number of datasets
    // when it is shown.
    FillTable();
    ShowFiles();
    ShowChoice();
}

void CLinkDialog::BuildTable(QWidget* parent)
{
    m_table = new QTableWidget(0, 5, parent);
    m_table->setObjectName(QStringLiteral("1342"));
    m_table->setHorizontalHeaderLabels({FromText(Text(text::NumberColumn)), FromText(Text(text::NameColumn)),
                                        FromText(Text(text::MinColumn)), FromText(Text(text::MaxColumn)),
                                        FromText(Text(text::CountColumn))});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Stretch applies to all columns, so the exception for the number column has to follow it.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The minimum is the header plus kVisibleRows half rows: with rows of 30 pixels that is 7 * 30
    // / 2 = 105 pixels, or three and a half rows.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              kVisibleRows * m_table->verticalHeader()->defaultSectionSize() / 2);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { ClickRow(row); });
}

// Rebuilds all rows from the view's curves, in dataset order, so that a row number is also a
// dataset index. The table owns its items, and setItem() deletes the one it replaces. The new
// count goes to m_choice, but the headings and the selection are not redrawn here; callers follow
// with ShowChoice().
void CLinkDialog::FillTable()
{
    if (!m_table)
        return;
    const std::vector<linkdialog::XDatasetRow> rows =
        linkdialog::XDatasetRows(m_view.curves(), m_settings.numberFormat(0));
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const linkdialog::XDatasetRow& row = rows[static_cast<size_t>(r)];
        const std::string cells[5] = {row.number, row.name, row.first, row.last, row.count};
        for (int c = 0; c < 5; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(FromText(cells[c])));
    }
    m_choice.SetDatasetCount(static_cast<int32_t>(rows.size()));
}

// Returns null for a field the form does not have. Callers use the result without a test, so they
// must ask only in the forms that create curves.
QLineEdit* CLinkDialog::field(int id) const
{
    for (const auto& [fieldId, edit] : m_fields)
        if (fieldId == id)
            return edit;
    return nullptr;
}

void CLinkDialog::ClickRow(int row)
{
    // ClickRow() of m_choice counts from 1, while chosen() is an index from 0 and negative when no
    // dataset is chosen: a click on the top row passes 1.
    m_choice.ClickRow(row + 1);
    ShowChoice();
}

// Writes the state of m_choice to whatever widgets the form has. It has to run after each change
// of the chosen dataset or the column mode, since the widgets do not follow by themselves.
void CLinkDialog::ShowChoice()
{
    const int32_t chosen = m_choice.chosen();
    if (m_table) {
        // Qt has already selected the clicked row, whereas m_choice may now hold no dataset;
        // clearing first makes the table show what m_choice says.
        m_table->clearSelection();
        if (chosen >= 0) {
            m_table->selectRow(chosen);
            m_table->scrollToItem(m_table->item(chosen, 0));
        }
        m_datasetsHeading->setText(FromText(m_choice.DatasetsHeading()));
        m_linkedHeading->setText(FromText(m_choice.LinkedHeading()));
        const linkdialog::LinkedCurves linked = linkdialog::LinkedCurvesOf(m_view.curves(), chosen);
        m_linked->clear();
        for (const std::string& entry : linked.entries)
            m_linked->addItem(FromText(entry));
        m_freeCurveCount->setText(QString::number(linked.freeCurves));
        m_formulaCount->setText(QString::number(linked.formulas));
    }
    m_note->setText(FromText(m_choice.Note()));
    // The three buttons and the check box are built together, so the first button stands for them
    // all.
    if (m_columnUse[0]) {
        // Qt ignores setChecked(false) on the checked button of an exclusive group; it is the
        // setChecked(true) of the new mode that clears the old one.
        for (int mode = 0; mode < 3; ++mode)
            m_columnUse[static_cast<size_t>(mode)]->setChecked(mode == m_choice.columnMode());
        m_reverse->setEnabled(m_choice.reverseEnabled());
        m_reverse->setChecked(m_choice.reverseChecked());
    }
    if (m_request.form == Form::CreateAndLink) {
        // A chosen dataset gives the points and the X range.
        const bool chosenSet = chosen >= 0;
        if (chosenSet) {
            const double mX = Multiplier(m_view.state().m_xAxis.multiplier);
            // The number of points is the dataset's size, while the two X fields go back to the
            // graph's own range. All three are for show here, as CreateCurves() does not read them
            // while a dataset is chosen.
            field(kPoints)->setText(QString::number(m_view.curves().xDataset(chosen).values.size()));
            field(kXMin)->setText(FromText(Formatted(m_settings, m_view.state().m_xMin * mX)));
            field(kXMax)->setText(FromText(Formatted(m_settings, m_view.state().m_xMax * mX)));
        }
        // When the choice is taken back, the fields open again with the values filled in last.
        for (int id : {kPoints, kXMin, kXMax})
            field(id)->setEnabled(!chosenSet);
    }
}

// Lists the request's files and words the action button to match. It does nothing in forms without
// a file list, and so may use m_action unchecked, which the Import form has.
void CLinkDialog::ShowFiles()
{
    if (!m_files)
        return;
    m_files->clear();
    QString folder;
    for (size_t i = 0; i < m_request.files.size(); ++i) {
        const QFileInfo file(FromText(m_request.files[i]));
        // One label serves all files, so the folder shown is that of the last one.
        folder = file.absolutePath();
        m_files->addItem(QStringLiteral("%1 : %2").arg(i + 1).arg(file.fileName()));
    }
    m_folder->setText(folder);
    if (m_files->count() > 0)
        m_files->setCurrentRow(m_files->count() - 1);
    // The button offers a plain import only while unused files wait. With none, or once they have
    // been imported, OnAction() asks for files first, and the other text applies.
    const bool chosen = !m_request.files.empty() && !m_filesImported;
    m_action->setText(FromText(Text(chosen ? text::ImportData : text::ImportDataAsk)));
}

void CLinkDialog::Warn(const std::string& text)
{
    frame::ShowMessageBox(platform::languageStrings().get(), this, text, nullptr,
                          platform::mb::Ok | platform::mb::IconExclamation);
}

// The common first step of OK and the action button: it records the chosen dataset and takes over
// the threshold for hiding new curves. False means that the threshold could not be read, and both
// callers then stop with the dialog open. Forms without the threshold box pass at once.
bool CLinkDialog::ApplyStart()
{
    m_request.linkIndex = m_choice.chosen();
    if (!m_threshold)
        return true;
    if (!m_threshold->ReadPending())
        return false;
    m_view.curveSet().SetHideNewCurvesLimit(m_threshold->threshold());
    return true;
}

// Runs the file dialog with `linkMode` set in the shared import options for just that time. It
// returns false when there is no file dialog, when the user cancels or when no file is picked; the
// request's files and m_filesImported are then left as they were. On success the new files replace
// the old and count as not yet imported.
bool CLinkDialog::ChooseFiles(int32_t linkMode)
{
    FreeCurveImportOptions& options = m_settings.freeCurveImport();
    options.linkMode = linkMode;
    std::optional<std::vector<std::string>> chosen;
    if (m_request.fileDialog) {
        m_request.fileDialog->InitImportFileDialogControls();
        chosen = m_runFileDialog(*m_request.fileDialog);
    }
    // Reset before the early return, so that a cancelled dialog does not leave its mode behind. A
    // caller that wants another mode has to set it after this call.
    options.linkMode = 1;
    if (!chosen || chosen->empty())
        return false;
    m_filesImported = false;
    m_request.files = *chosen;
    ShowFiles();
    return true;
}

void CLinkDialog::accept()
{
    if (!ApplyStart())
        return;
    if (m_request.form == Form::Import || m_request.form == Form::Paste) {
        // A text from Apply() is a refusal: it is shown, and the dialog stays open.
        if (const std::string refusal = m_choice.Apply(m_request); !refusal.empty())
            return Warn(refusal);
        if (m_request.form == Form::Import) {
            if (m_request.files.empty() || m_filesImported) {
                // Files already imported by the action button must not be imported twice, so the
                // list is emptied before asking. The answer is not tested: after a cancel the
                // dialog still closes, with an empty list in the request.
                m_request.files.clear();
                ChooseFiles(-2);
            }
            // This has to follow ChooseFiles(), which leaves the mode at 1. No import happens
            // here; the files and the mode are left for the caller.
            m_settings.freeCurveImport().linkMode = m_choice.chosen() >= 0 ? 1 : -1;
        }
        QDialog::accept();
        return;
    }
    // In the creating forms a refused field keeps the dialog open.
    if (CreateCurves(true))
        QDialog::accept();
}

// Imports or creates at once and keeps the dialog open, so that the user can add to several
// datasets in one go.
void CLinkDialog::OnAction()
{
    if (!ApplyStart())
        return;
    if (m_request.form == Form::CreateAndLink) {
        CreateCurves(false);
        return;
    }
    if (const std::string refusal = m_choice.Apply(m_request); !refusal.empty())
        return Warn(refusal);
    // Files that are still unused are taken without asking; otherwise a cancelled choice ends the
    // action here.
    if ((m_request.files.empty() || m_filesImported) && !ChooseFiles(2))
        return;
    // Both counts are taken just before the import, because ShowAdded() tells its effect only by
    // comparing them with the state afterwards.
    const int32_t datasetsBefore = m_view.curves().xDatasetCount();
    const int32_t chosen = m_choice.chosen();
    const size_t linkedBefore = chosen >= 0 ? m_view.curves().xDataset(chosen).members.size() : 0;
    m_settings.freeCurveImport().linkMode = chosen >= 0 ? 2 : 0;
    m_view.curveClipboard().ImportFreeCurveFiles(
        m_request.files, {chosen, static_cast<plotdata::ColumnMode>(m_choice.columnMode()), m_choice.reverseChecked()});
    // The mode set for this import is put back to 1, the value ChooseFiles() leaves as well.
    m_settings.freeCurveImport().linkMode = 1;
    const bool added = ShowAdded(datasetsBefore, linkedBefore);
    // If nothing was added, the files stay in the request, and the next press tries them again.
    if (added) {
        // The next press asks for new files.
        m_filesImported = true;
        m_request.files.clear();
    }
    ShowFiles();
}

void CLinkDialog::OnSelectFiles()
{
    // The result can be ignored, as ChooseFiles() refreshes the list itself and changes no files
    // on a cancel.
    ChooseFiles(2);
}

// Reads one field into `value` and returns true only if the entry was accepted. Each bound comes
// with a text of its own, which may be a name instead of a number: the lower bound of xMax is the
// value of xMin with the text "xMin" or "tMin".
bool CLinkDialog::ReadField(int id, const std::string& name, double lower, const std::string& lowerText, double upper,
                            const std::string& upperText, double& value)
{
    return frame::ReadNumberFromEdit(this, field(id), value, name, 0, lower, lowerText, 0, upper, upperText,
                                     platform::languageStrings().get(), 1, 1, 0, 1, nullptr) == frame::entry::Ok;
}

// Reads the fields, adds curves of constant value and reports on them. `underOk` tells whether the
// dialog is about to close: then only a message about hidden curves may follow, otherwise the
// lists are refreshed. False means that a field was refused; true does not say that curves were
// added.
bool CLinkDialog::CreateCurves(bool underOk)
{
    const bool time = m_view.isTimeGraph();
    const std::string minName = time ? "tMin" : "xMin";
    const std::string maxName = time ? "tMax" : "xMax";
    const int32_t chosen = m_choice.chosen();
    // Fields that are not read keep these values. With a dataset chosen, points stays 1 and the X
    // range 0, and the dataset's index goes along in the request.
    double curves = 1, points = 1, xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (!ReadField(kCurves, Text(text::NumberCurves), 1, "1", 20, "20", curves))
        return false;
    if (chosen < 0) {
        if (!ReadField(kPoints, Text(text::NumberPoints), 1, "1", 100001, "100001", points) ||
            !ReadField(kXMin, minName, -1e150, "-1e150", 1e150, "1e150", xMin))
            return false;
        // The maximum matters only from two points on. It is read after xMin because that value is
        // its lower bound.
        if (points >= 2 && !ReadField(kXMax, maxName, xMin, minName, 1e150, "1e150", xMax))
            return false;
    }
    if (!ReadField(kYMin, "yMin", -1e150, "-1e150", 1e150, "1e150", yMin))
        return false;
    // A single curve needs only yMin. Unlike xMax, yMax is not bound to its minimum and may lie
    // below it.
    if (curves >= 2 && !ReadField(kYMax, "yMax", -1e150, "-1e150", 1e150, "1e150", yMax))
        return false;

    const GraphViewState& s = m_view.state();
    const double mX = Multiplier(s.m_xAxis.multiplier);
    const double mY = Multiplier(s.m_yAxis.multiplier);
    ConstantCurves request;
    request.xDataset = chosen;
    request.count = static_cast<int32_t>(curves);
    request.points = static_cast<int32_t>(points);
    request.xMin = xMin / mX;
    // A single point has no range, so both ends become xMin: an entry of 5 with a multiplier of 10
    // gives 0.5 for each.
    request.xMax = (points >= 2 ? xMax : xMin) / mX;
    request.yMin = yMin / mY;
    request.yMax = yMax / mY;
    request.xName = m_view.curveSet().axisTitle();
    // Taken before AddFreeCurves(), for the comparison in ShowAdded().
    const int32_t datasetsBefore = m_view.curves().xDatasetCount();
    const size_t linkedBefore = chosen >= 0 ? m_view.curves().xDataset(chosen).members.size() : 0;
    const FreeCurveResult result =
        m_view.curveSet().AddFreeCurves(ConstantFreeCurves(s, request, m_view.curveClipboard().CurveNamesInUse()));
    m_request.linkIndex = chosen;
    if (underOk) {
        // When the table link shows the new curves, no message about hidden ones is given.
        if (m_view.tableLink().ShowsNewCurves())
            return true;
        // A message number of 0 means that there is nothing to report.
        if (const uint32_t message = HiddenCurvesMessage(result.created, result.shown))
            frame::ShowMessageBox(platform::languageStrings().get(), this, platform::loadString(message), nullptr,
                                  platform::mb::Ok | platform::mb::IconInformation);
        return true;
    }
    ShowAdded(datasetsBefore, linkedBefore);
    return true;
}

// Refreshes the table and the lists after an import or creation, moves to what is new and returns
// whether anything was added. It uses m_table and m_linked without a test, so it may be called
// only in forms that have them, as the two with an action button do.
bool CLinkDialog::ShowAdded(int32_t datasetsBefore, size_t linkedBefore)
{
    // Read before FillTable() gives m_choice the new count, so that the lookups below use the
    // dataset chosen when the curves were added.
    const int32_t chosen = m_choice.chosen();
    FillTable();
    ShowChoice();
    if (m_view.curves().xDatasetCount() > datasetsBefore) {
        m_table->scrollToBottom();
        // NoUpdate moves the current cell to the new last row but leaves the selection alone, so
        // the highlighted row still matches m_choice.
        m_table->setCurrentCell(m_table->rowCount() - 1, 1, QItemSelectionModel::NoUpdate);
        m_table->setFocus();
        return true;
    }
    // Without a new dataset, only growth of the chosen one counts: 3 members before and 5 now is
    // an addition, 3 and 3 is not.
    if (chosen < 0 || m_view.curves().xDataset(chosen).members.size() <= linkedBefore)
        return false;
    // The new free curves come last among the free curves, before the formulas.
    const linkdialog::LinkedCurves linked = linkdialog::LinkedCurvesOf(m_view.curves(), chosen);
    // The list counts from 0: with 4 free curves and 2 formulas the newest free curve is in row 3.
    m_linked->setCurrentRow(linked.freeCurves - 1);
    return true;
}

// Runs the dialog modally and returns true when it was closed with OK. False does not mean that
// nothing changed: the action button may have added curves before the cancel, and the request may
// already carry a link index.
bool RunLinkDialog(CGraphView& view, AppSettings& settings, XDatasetLinkRequest& request)
{
    CLinkDialog dialog(view, settings, request, &view);
    return dialog.exec() == QDialog::Accepted;
}

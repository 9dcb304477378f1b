/*
 * Builds the dialog's controls in code and keeps them in step with one model of the settings. A
 * user's change goes from a control's signal into the model, and Show then writes the model's
 * state back, since one value can alter others. Transposition, recalculation and the two cell
 * sizes are read from their controls when needed. OnApply passes the model's result to the window,
 * which rebuilds its grid, and puts the earlier settings back when memory runs out.
 */
#include "program/ui/ArrayViewOptDlg.h"

#include "formula/ArrayData.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"
#include "program/ArrayDefinition.h"
#include "program/ArrayStrings.h"
#include "program/ui/ArrayOutOfMemory.h"
#include "program/ui/ArrayViewOptionsTarget.h"
#include "tables/ui/GridCtrl.h"
#include "tables/ui/GridCtrl2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using Flag = program::ArrayViewOptionsLogic::Flag;

namespace {

// The dialog's texts, by the identifiers of its controls; the caption's
// beginning is the arrays' shared text.
namespace view_options_texts {

enum : uint32_t {
    Apply = 12321,
    // The names after this one count up by one, so VariableIndices is 1301 and Recalculate 1312; a
    // name put in between shifts the numbers of those after it.
    AllIndices = 1300,
    VariableIndices,
    StartValue,
    EndValue,
    NumberOfValues,
    FirstIndexRow,
    SecondIndexRow,
    UseMaximum,
    MaximumCells,
    Transpose,
    ColumnWidth,
    RowHeight,
    Recalculate,
};

const platform::StringEntry kStrings[] = {
    {AllIndices, "All indices:"},
    {VariableIndices, "Variable indices:"},
    {StartValue, "Start value:"},
    {EndValue, "End value:"},
    {NumberOfValues, "Number of values:"},
    {FirstIndexRow, "Index No. 1:"},
    {SecondIndexRow, "Index No. 2:"},
    {UseMaximum, "use maximum"},
    {MaximumCells, "Maximum number of cells:"},
    {Transpose, "Transpose"},
    {ColumnWidth, "Column width:"},
    {RowHeight, "Row height:"},
    {Recalculate, "Automatically recalculate formulas on edit"},
    {Apply, "Apply"},
};

const frame::DialogTexts Text(CArrayViewOptDlg::kDialogId, kStrings);

} // namespace view_options_texts

// Puts the extents in brackets after the array's name: an array `a` of 3 by 4 elements ends the
// caption with a[3, 4].
std::string Caption(const formula::ARRAYDATA& array)
{
    program::RegisterArrayStrings();
    std::string caption = view_options_texts::Text.shared(program::array_ids::ViewOptionsCaption).toStdString() +
        program::FieldText(array.name, sizeof array.name) + "[";
    for (int d = 0; d < array.dimensionCount; ++d)
        caption += (d ? ", " : "") + std::to_string(array.extents[d]);
    return caption + "]";
}

} // namespace

// TakeGridSizes runs among the initializers so that the model starts from the column width and row
// height the user last left in the grid. The option checks and sizes are set before their signals
// are connected, so filling them runs no handler; the closing Show writes the rest from the model.
CArrayViewOptDlg::CArrayViewOptDlg(ArrayViewOptionsTarget& window, QWidget* parent)
    : QDialog(parent)
    , m_window(window)
    , m_model(window.array(), window.TakeGridSizes())
{
    const formula::ARRAYDATA& array = window.array();
    setWindowTitle(QString::fromStdString(Caption(array)));
    auto* layout = new QVBoxLayout(this);
    using namespace view_options_texts;
    layout->addWidget(new QLabel(Text(AllIndices), this));
    m_grid = new tables::CGridCtrl(this);
    std::vector<std::string> headers;
    // One column stands for each dimension, headed from 1, so a column number of this grid is a
    // dimension number counted from 0.
    for (int d = 0; d < array.dimensionCount; ++d)
        headers.push_back(std::to_string(d + 1));
    m_grid->SetColumns(headers);
    m_grid->SetRowCount(1);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setMaximumHeight(70);
    layout->addWidget(m_grid);

    layout->addWidget(new QLabel(Text(VariableIndices), this));
    auto* indices = new QGridLayout;
    const uint32_t rows[] = {FirstIndexRow, SecondIndexRow};
    // Each index row fills columns 1 to 8 in turn: box, check, start, check, end, check, count,
    // maximum. The three edits therefore land in columns 3, 5 and 7, where these headings go.
    indices->addWidget(new QLabel(Text(StartValue), this), 0, 3);
    indices->addWidget(new QLabel(Text(EndValue), this), 0, 5);
    indices->addWidget(new QLabel(Text(NumberOfValues), this), 0, 7);
    for (int i = 0; i < 2; ++i) {
        const int row = i + 1;
        indices->addWidget(new QLabel(Text(rows[i]), this), row, 0);
        m_index[i] = new QComboBox(this);
        // The blank first item means that no dimension is chosen. It shifts the items by one: item
        // 3 is dimension 2 counted from 0, and item 0 becomes -1.
        m_index[i]->addItem(QString());
        for (int d = 0; d < array.dimensionCount; ++d)
            m_index[i]->addItem(QString::number(d + 1));
        m_startGiven[i] = new QCheckBox(this);
        m_start[i] = new QLineEdit(this);
        m_endGiven[i] = new QCheckBox(this);
        m_end[i] = new QLineEdit(this);
        m_countGiven[i] = new QCheckBox(this);
        m_count[i] = new QLineEdit(this);
        m_useMaximum[i] = new QCheckBox(Text(UseMaximum), this);
        int column = 1;
        for (QWidget* widget : {static_cast<QWidget*>(m_index[i]), static_cast<QWidget*>(m_startGiven[i]),
                                static_cast<QWidget*>(m_start[i]), static_cast<QWidget*>(m_endGiven[i]),
                                static_cast<QWidget*>(m_end[i]), static_cast<QWidget*>(m_countGiven[i]),
                                static_cast<QWidget*>(m_count[i]), static_cast<QWidget*>(m_useMaximum[i])}) {
            // The labels of the edits stand above them.
            indices->addWidget(widget, row, column++);
        }
    }
    layout->addLayout(indices);
    if (array.dimensionCount < 2)
        m_index[1]->setEnabled(false);

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(Text(MaximumCells), this), 0, 0);
    m_maximumCells = new QLineEdit(this);
    options->addWidget(m_maximumCells, 0, 1);
    m_transpose = new QCheckBox(Text(Transpose), this);
    options->addWidget(m_transpose, 0, 2);
    options->addWidget(new QLabel(Text(ColumnWidth), this), 1, 0);
    m_columnWidth = new QLineEdit(this);
    options->addWidget(m_columnWidth, 1, 1);
    options->addWidget(new QLabel(Text(RowHeight), this), 2, 0);
    m_rowHeight = new QLineEdit(this);
    options->addWidget(m_rowHeight, 2, 1);
    m_recalculate = new QCheckBox(Text(Recalculate), this);
    options->addWidget(m_recalculate, 3, 0, 1, 3);
    layout->addLayout(options);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text.shared(frame::ids::ButtonCancel));
    buttons->button(QDialogButtonBox::Apply)->setText(Text(Apply));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CArrayViewOptDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { OnApply(); });

    const ARRAYVIEWDATA& view = window.viewData();
    m_transpose->setChecked(view.transpose != 0);
    m_recalculate->setChecked(view.recalculateOnEdit != 0);
    // The fixed columns and rows come first, so their count is also the position of the first
    // value column or row, whose size stands for the others.
    const tables::CGridCtrl2& grid = *window.grid();
    m_columnWidth->setText(QString::number(grid.GetColumnWidth(grid.GetFixedColumnCount())));
    m_rowHeight->setText(QString::number(grid.GetRowHeight(grid.GetFixedRowCount())));

    for (int i = 0; i < 2; ++i) {
        // The signals chosen here, activated, clicked and editingFinished, are not raised by
        // setCurrentIndex, setChecked or setText, so Show can write the controls without being
        // taken for the user.
        connect(m_index[i], &QComboBox::activated, this, [this, i](int item) {
            m_model.ChooseIndex(i, item - 1);
            Show();
        });
        auto onFlag = [this, i](QCheckBox* box, Flag flag) {
            connect(box, &QCheckBox::clicked, this, [this, i, flag](bool on) {
                m_model.ClickFlag(i, flag, on);
                Show();
            });
        };
        onFlag(m_startGiven[i], Flag::Start);
        onFlag(m_endGiven[i], Flag::End);
        onFlag(m_countGiven[i], Flag::Count);
        onFlag(m_useMaximum[i], Flag::UseMaximum);
        connect(m_start[i], &QLineEdit::editingFinished, this, [this, i] {
            m_model.TypeStart(i, Number(m_start[i]));
            Show();
        });
        connect(m_end[i], &QLineEdit::editingFinished, this, [this, i] {
            m_model.TypeEnd(i, Number(m_end[i]));
            Show();
        });
        connect(m_count[i], &QLineEdit::editingFinished, this, [this, i] {
            m_model.TypeCount(i, Number(m_count[i]));
            Show();
        });
    }
    // The sizes keep within their limits when their edits are left and when
    // the transposition turns the axes.
    auto keepSizes = [this] {
        const bool transpose = m_transpose->isChecked();
        m_columnWidth->setText(QString::number(m_model.ColumnWidthFor(Number(m_columnWidth), transpose)));
        m_rowHeight->setText(QString::number(m_model.RowHeightFor(Number(m_rowHeight), transpose)));
    };
    connect(m_columnWidth, &QLineEdit::editingFinished, this, keepSizes);
    connect(m_rowHeight, &QLineEdit::editingFinished, this, keepSizes);
    // Unlike clicked, toggled also fires when code changes the box, so the limits are applied
    // again when OnApply puts an earlier transposition back.
    connect(m_transpose, &QCheckBox::toggled, this, keepSizes);
    connect(m_maximumCells, &QLineEdit::editingFinished, this, [this] {
        m_model.TypeMaximumCells(Number(m_maximumCells));
        Show();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { FollowEditableCell(); });
    tables::CGridCtrl::Callbacks callbacks;
    callbacks.endEdit = [this](int, int col, const std::string& text, bool) {
        // The column is the dimension. Show rewrites this grid's cells, so it is queued until the
        // grid has finished ending the edit; with `this` as context the queued call is dropped
        // should the dialog be destroyed first.
        m_model.TypeFixedValue(col, program::ArrayViewOptionsLogic::TypedNumber(text));
        QMetaObject::invokeMethod(
            this, [this] { Show(); }, Qt::QueuedConnection);
        return true;
    };
    m_grid->SetCallbacks(std::move(callbacks));
    Show();
}

double CArrayViewOptDlg::Number(const QLineEdit* edit) const
{
    return program::ArrayViewOptionsLogic::TypedNumber(edit->text().toStdString());
}

// Writes the model into the controls: choices, checks, what is enabled and the texts. The text of
// an index edit is thereby replaced by the model's own.
void CArrayViewOptDlg::Show()
{
    // Disabling an edit that has the focus makes it lose it, which raises editingFinished, whose
    // handler calls Show again. The flag ends such a nested call at once.
    if (m_showing)
        return;
    m_showing = true;
    for (int i = 0; i < 2; ++i) {
        const bool shown = m_model.shown(i);
        m_index[i]->setCurrentIndex(m_model.dimension(i) + 1);
        m_startGiven[i]->setChecked(m_model.flag(i, Flag::Start));
        m_endGiven[i]->setChecked(m_model.flag(i, Flag::End));
        m_countGiven[i]->setChecked(m_model.flag(i, Flag::Count));
        m_useMaximum[i]->setChecked(m_model.flag(i, Flag::UseMaximum));
        m_startGiven[i]->setEnabled(shown);
        m_endGiven[i]->setEnabled(shown);
        m_countGiven[i]->setEnabled(m_model.countBoxesEnabled(i));
        m_useMaximum[i]->setEnabled(m_model.countBoxesEnabled(i));
        m_start[i]->setEnabled(m_model.startEnabled(i));
        m_end[i]->setEnabled(m_model.endEnabled(i));
        m_count[i]->setEnabled(m_model.countEnabled(i));
        m_start[i]->setText(QString::fromStdString(m_model.startText(i)));
        m_end[i]->setText(QString::fromStdString(m_model.endText(i)));
        m_count[i]->setText(QString::fromStdString(m_model.countText(i)));
    }
    m_maximumCells->setText(QString::fromStdString(m_model.maximumCellsText()));
    // A size larger than the shown counts allow gives way to what they allow.
    const bool transpose = m_transpose->isChecked();
    for (auto [edit, column] : {std::pair{m_columnWidth, true}, std::pair{m_rowHeight, false}}) {
        const double typed = Number(edit);
        // Written this way round the test also skips a NaN, besides zero and negative sizes.
        if (!(typed > 0))
            continue;
        // The cap keeps the cast to an integer within range: 1e30 goes in as 2000000000. The cast
        // cuts a fraction, so 20.7 is asked as 20, and an answer of 20 is below 20.7 and replaces
        // the text.
        const int64_t allowed = m_model.SizeWithinCounts(static_cast<int64_t>(std::min(typed, 2e9)), column, transpose);
        if (allowed < typed)
            edit->setText(QString::number(allowed));
    }
    for (int d = 0; d < m_grid->GetColumnCount(); ++d)
        m_grid->SetItemText(0, d, m_model.dimensionText(d));
    FollowEditableCell();
    m_showing = false;
}

void CArrayViewOptDlg::FollowEditableCell()
{
    // Only a dimension that no index shows takes a typed fixed value; a
    // recompute may give the current cell's dimension to an index.
    const int col = m_grid->currentColumn();
    m_grid->SetEditableColumn(col >= 0 && !m_model.dimensionReadOnly(col) ? col : -1);
}

void CArrayViewOptDlg::OnApply()
{
    const bool transpose = m_transpose->isChecked();
    const int columnWidth = m_model.ColumnWidthFor(Number(m_columnWidth), transpose);
    const int rowHeight = m_model.RowHeightFor(Number(m_rowHeight), transpose);
    // A copy, not a reference: viewData refers to the window's working data, which TakeViewData
    // overwrites, and PutBack needs the settings from before.
    const ARRAYVIEWDATA previous = m_window.viewData();
    const program::ArrayViewOptionsLogic::Applied applied =
        m_model.Apply(transpose, m_recalculate->isChecked(), columnWidth, rowHeight);
    Show();
    // Without a structural change the frame keeps its size: the stored bounds carry over and
    // AutoSizeFrame is not called.
    if (!applied.structural) {
        ARRAYVIEWDATA kept = applied.view;
        kept.frameWidth = previous.frameWidth;
        kept.frameHeight = previous.frameHeight;
        m_window.TakeViewData(kept);
        m_window.StoreViewData();
        return;
    }
    // The window rebuilds silently, within the frame size it was made with:
    // when it cannot, this dialog says so and everything but the sizes and
    // the recalculation goes back.
    ARRAYVIEWDATA rebuilt = applied.view;
    // AutoSizeFrame takes the view's frame size as its upper bound, so this lets the new slice use
    // the default size even if the user had made the frame smaller.
    rebuilt.frameWidth = m_window.defaultFrameSize().width();
    rebuilt.frameHeight = m_window.defaultFrameSize().height();
    if (!m_window.TakeViewData(rebuilt, false)) {
        ShowArrayOutOfMemory(this, program::array_ids::OutOfMemoryViewRestored);
        const ARRAYVIEWDATA restored = m_model.PutBack(previous);
        m_transpose->setChecked(restored.transpose != 0);
        Show();
        m_window.TakeViewData(restored);
    }
    // Both outcomes of the rebuild end here, with the new or the restored settings. True lets the
    // frame shrink as well as grow to the slice.
    m_window.StoreViewData();
    m_window.AutoSizeFrame(true);
}

void CArrayViewOptDlg::accept()
{
    // OnApply returns no result, so OK also closes the dialog after a rebuild that failed and was
    // put back.
    OnApply();
    QDialog::accept();
}

/*
 * Shows the properties of an array and passes the user's actions to m_model, which holds the
 * record and decides what is accepted. A field's text goes to the model when the field is left,
 * and the reshaped text comes back into it; a click on a type goes over at once. OnApply is the
 * common path of Initialize, Apply, the import and OK: it hands over the fields still waiting,
 * lets the model apply the definition, and redraws from the model. Both constructors end in Build,
 * which makes and connects the widgets before it fills them.
 */
#include "program/ui/NewArrayDialog.h"

#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/MessageLine.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using program::TypeButton;

namespace {

// The dialog's texts: the labels, the data types (by their buttons' order)
// and the buttons.
namespace new_array_texts {

// The labels count on from 1300, which makes ImportFilter 1310, so there is room up to 1319 before
// they meet the type texts. Those run from 1320 to 1328.
enum : uint32_t {
    Ok = 1,
    Cancel = 2,
    NameLabel = 1300,
    DimensionsLabel,
    IndexNamesLabel,
    ExpressionLabel,
    SameValue,
    DataType,
    FirstValueLabel,
    Initialize,
    Apply,
    Import,
    ImportFilter,
    FirstType = 1320, // the nine type buttons follow
};

// Entry 0 is the window title. The text of type button k is FirstType + k, so these nine keep the
// order of m_types.
const platform::StringEntry kStrings[] = {
    {0, "Array properties"},
    {NameLabel, "Name:"},
    {DimensionsLabel, "Dimensions:"},
    {IndexNamesLabel, "Index identifiers:"},
    {ExpressionLabel, "Expression:"},
    {SameValue, "Use same value for all elements"},
    {DataType, "Array data type:"},
    {FirstType, "Floating-point"},
    {FirstType + 1, "Integer"},
    {FirstType + 2, "8 bytes"},
    {FirstType + 3, "4 bytes"},
    {FirstType + 4, "Signed"},
    {FirstType + 5, "Unsigned"},
    {FirstType + 6, "4 bytes"},
    {FirstType + 7, "2 bytes"},
    {FirstType + 8, "1 byte"},
    {FirstValueLabel, "Value of the first element:"},
    {Initialize, "Initialize"},
    {Apply, "Apply"},
    {Import, "Import from a file..."},
    {ImportFilter, "Text files (*.txt)|*.txt|All files (*.*)|*.*||"},
    {Ok, "OK"},
    {Cancel, "Cancel"},
};

const frame::DialogTexts Text(CNewArrayDialog::kDialogId, kStrings);

} // namespace new_array_texts

} // namespace

CNewArrayDialog::CNewArrayDialog(program::ArrayOperations& operations, const formula::ARRAYDATA& record, int insertAt,
                                 std::function<std::string(int32_t type)> format, QWidget* parent)
    : QDialog(parent)
    , m_model(operations, record, insertAt)
    , m_format(std::move(format))
{
    Build();
}

CNewArrayDialog::CNewArrayDialog(program::ArrayOperations& operations, int position,
                                 std::function<std::string(int32_t type)> format, QWidget* parent)
    : QDialog(parent)
    , m_model(operations, position)
    , m_format(std::move(format))
{
    Build();
}

// The child widgets are deleted by the base class, after m_model and the other members are gone. A
// check started by a field losing the focus at that point would call a model that no longer
// exists.
CNewArrayDialog::~CNewArrayDialog()
{
    for (QLineEdit* field : {m_name, m_dimensions, m_indexNames, m_initializer})
        field->disconnect(this);
}

QRadioButton* CNewArrayDialog::typeButton(TypeButton button) const
{
    return m_types[static_cast<int>(button)];
}

void CNewArrayDialog::Build()
{
    using namespace new_array_texts;
    setWindowTitle(Text(0));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    auto addEdit = [&](int row, uint32_t label, int limit) {
        fields->addWidget(new QLabel(Text(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        if (limit > 0)
            edit->setMaxLength(limit);
        fields->addWidget(edit, row, 1);
        return edit;
    };
    m_name = addEdit(0, NameLabel, 50);
    m_dimensions = addEdit(1, DimensionsLabel, 0);
    m_indexNames = addEdit(2, IndexNamesLabel, 0);
    m_initializer = addEdit(3, ExpressionLabel, program::kInitializerFieldLength);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_dimensions->setObjectName(QStringLiteral("dimensionsEdit"));
    m_initializer->setObjectName(QStringLiteral("initializerEdit"));
    layout->addLayout(fields);
    m_sameValue = new QCheckBox(Text(SameValue), this);
    layout->addWidget(m_sameValue);

    auto* types = new QGroupBox(Text(DataType), this);
    auto* typeLayout = new QGridLayout(types);
    for (int k = 0; k < 9; ++k)
        m_types[k] = new QRadioButton(Text(FirstType + static_cast<uint32_t>(k)), types);
    // One choice per group: the kind, the floating-point width, the
    // signedness and the integer width.
    for (const auto& group : {std::vector<int>{0, 1}, {2, 3}, {4, 5}, {6, 7, 8}}) {
        // Radio buttons under one parent exclude one another by default, so without the groups a
        // click on a width would clear the choice of kind.
        auto* buttons = new QButtonGroup(types);
        for (int k : group)
            buttons->addButton(m_types[k]);
    }
    typeLayout->addWidget(m_types[0], 0, 0);
    typeLayout->addWidget(m_types[2], 0, 1);
    typeLayout->addWidget(m_types[3], 0, 2);
    typeLayout->addWidget(m_types[1], 1, 0);
    typeLayout->addWidget(m_types[4], 1, 1);
    typeLayout->addWidget(m_types[5], 1, 2);
    typeLayout->addWidget(m_types[6], 2, 1);
    typeLayout->addWidget(m_types[7], 2, 2);
    typeLayout->addWidget(m_types[8], 2, 3);
    layout->addWidget(types);

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(Text(FirstValueLabel), this));
    m_firstValue = new QLabel(this);
    first->addWidget(m_firstValue, 1);
    layout->addLayout(first);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    auto make = [&](uint32_t text) {
        auto* button = new QPushButton(Text(text), this);
        // Keeps Enter on the OK button: an auto-default button would take it when it has the
        // focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* initialize = make(Initialize);
    QPushButton* apply = make(Apply);
    QPushButton* import = make(Import);
    buttons->addStretch();
    QPushButton* ok = make(Ok);
    ok->setDefault(true);
    QPushButton* cancel = make(Cancel);
    layout->addLayout(buttons);

    connect(initialize, &QPushButton::clicked, this, [this] { OnApply(true); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(false); });
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(ok, &QPushButton::clicked, this, &CNewArrayDialog::accept);
    frame::MakeDismissButton(*cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each field's text is put in shape as it is left; the initialiser's
    // may be cut, which is told.
    frame::CheckWhenLeftForItsDialog(*m_name, [this] {
        // setText clears the modified flag, so a text already put in shape is not handed over
        // again until the user edits it.
        if (m_name->isModified())
            m_name->setText(QString::fromStdString(m_model.LeaveName(m_name->text().toStdString())));
        return true;
    });
    frame::CheckWhenLeftForItsDialog(*m_dimensions, [this] {
        if (m_dimensions->isModified())
            m_dimensions->setText(QString::fromStdString(m_model.LeaveDimensions(m_dimensions->text().toStdString())));
        return true;
    });
    frame::CheckWhenLeftForItsDialog(*m_indexNames, [this] {
        if (!m_indexNames->isModified())
            return true;
        m_indexNames->setText(QString::fromStdString(m_model.LeaveIndexNames(m_indexNames->text().toStdString())));
        frame::ShowMessageLine(*m_message, QString::fromStdString(m_model.messageLine()));
        return true;
    });
    frame::CheckWhenLeftForItsDialog(*m_initializer, [this] {
        if (!m_initializer->isModified())
            return true;
        // Set by the model when it had to shorten the text. The shortened text is already in the
        // field when the message comes up, and the focus then returns there.
        bool truncated = false;
        m_initializer->setText(
            QString::fromStdString(m_model.LeaveInitializer(m_initializer->text().toStdString(), truncated)));
        frame::ShowMessageLine(*m_message, QString::fromStdString(m_model.messageLine()));
        if (truncated) {
            program::RegisterArrayStrings();
            m_model.operations().services().Message(
                platform::formatText(platform::loadString(program::array_ids::ExpressionTruncated), {100}), false);
            m_initializer->setFocus();
        }
        return true;
    });
    // toggled also fires when ShowRecord sets the box, which just gives the model its own value
    // back.
    connect(m_sameValue, &QCheckBox::toggled, this, [this](bool on) { m_model.SetSameValue(on); });
    // clicked, unlike toggled, is not sent by setChecked, so ShowType can set the buttons without
    // changing the model's type.
    for (int k = 0; k < 9; ++k)
        connect(m_types[k], &QRadioButton::clicked, this, [this, k] {
            m_model.ClickType(static_cast<TypeButton>(k));
            ShowType();
        });
    ShowRecord();
}

// Sets the four groups of buttons from the element type and the model's memory. Codes up to 1 are
// floating-point, larger ones integer. Groups that don't apply to the type are disabled but still
// show the remembered choice.
void CNewArrayDialog::ShowType()
{
    const int32_t code = m_model.elementType();
    const program::TypeButtonMemory& memory = m_model.typeMemory();
    const bool isFloat = code <= 1;
    m_types[0]->setChecked(isFloat);
    m_types[1]->setChecked(!isFloat);
    // For a floating-point type the code itself gives the width: 0 checks button 2 (8 bytes), 1
    // checks button 3 (4 bytes). For an integer type this disabled pair follows memory.float8.
    m_types[isFloat ? (code == 0 ? 2 : 3) : (memory.float8 ? 2 : 3)]->setChecked(true);
    m_types[memory.isSigned ? 4 : 5]->setChecked(true);
    m_types[memory.integerBytes == 4 ? 6 : memory.integerBytes == 2 ? 7 : 8]->setChecked(true);
    for (int k : {2, 3})
        m_types[k]->setEnabled(isFloat);
    for (int k : {4, 5, 6, 7, 8})
        m_types[k]->setEnabled(!isFloat);
}

void CNewArrayDialog::ShowRecord()
{
    m_name->setText(QString::fromStdString(m_model.nameText()));
    m_dimensions->setText(QString::fromStdString(m_model.dimensionText()));
    m_indexNames->setText(QString::fromStdString(m_model.indexNamesText()));
    m_initializer->setText(QString::fromStdString(m_model.initializerText()));
    // The fields now show what the model holds, so they count as unedited and LeaveEdits passes
    // them over.
    for (QLineEdit* edit : {m_name, m_dimensions, m_indexNames, m_initializer})
        edit->setModified(false);
    m_sameValue->setChecked(m_model.sameValue());
    ShowType();
    m_firstValue->setText(QString::fromStdString(m_model.FirstElementText(m_format(m_model.elementType()))));
    frame::ShowMessageLine(*m_message, QString::fromStdString(m_model.messageLine()));
}

void CNewArrayDialog::LeaveEdits()
{
    // The edit that a button's press left waits for its check; the edit that
    // keeps the focus (a button without focus, Enter) is left now.
    frame::LeavingCheck::RunPendingIn(*this);
    // A field whose check has just run is unmodified again and is skipped. Sending editingFinished
    // by hand stands in for the leaving that has not happened.
    for (QLineEdit* edit : {m_name, m_dimensions, m_indexNames, m_initializer})
        if (edit->isModified())
            emit edit->editingFinished();
}

// Returns the model's mask, which is negative when the definition was refused. The texts then stay
// as typed, and if the model names one of the first three fields, that field is selected for
// correction. After success the fields are filled again from the model.
int CNewArrayDialog::OnApply(bool initialise, const std::string& importPath)
{
    LeaveEdits();
    const int mask = m_model.ApplyDefinition(initialise, importPath);
    if (mask < 0) {
        using Field = program::ArrayPropertiesDialogLogic::Field;
        QLineEdit* edit = m_model.focusField() == Field::Name ? m_name
            : m_model.focusField() == Field::Dimensions       ? m_dimensions
            : m_model.focusField() == Field::IndexNames       ? m_indexNames
                                                              : nullptr;
        ShowType();
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return mask;
    }
    ShowRecord();
    return mask;
}

void CNewArrayDialog::OnImport()
{
    program::RegisterArrayStrings();
    FileChoice choice;
    choice.title = platform::loadString(program::array_ids::ImportCaption);
    // The text lists labels and patterns separated by bars, with two at the end; QtNameFilter
    // converts it for the file dialog.
    choice.filter = QtNameFilter(new_array_texts::Text(new_array_texts::ImportFilter).toStdString());
    choice.initialFolder = m_importFolder;
    choice.defaultSuffix = "txt";
    // A missing chooser has the same effect as a cancelled choice: nothing is applied and the
    // folder stays.
    const std::optional<std::string> path = m_chooseFile ? m_chooseFile(choice, this) : std::nullopt;
    if (!path)
        return;
    // Kept before the import runs, so the folder is remembered even if the import is refused:
    // /data/in/a.txt gives /data/in.
    m_importFolder = QFileInfo(QString::fromStdString(*path)).absolutePath().toStdString();
    OnApply(false, *path);
}

// OK applies first and closes the dialog on a mask of 0 or more; after a refusal the dialog stays
// open.
void CNewArrayDialog::accept()
{
    if (OnApply(false) >= 0)
        QDialog::accept();
}

/*
 * Shows two parameters of the current layer and reads each one back when its edit loses the focus.
 * A changed thickness also updates the geometry that depends on it and invalidates the page with
 * the external parameters, while the permittivity affects nothing further here.
 */
#include "editor/ui/LayerPage.h"

#include <QGridLayout>
#include <QLabel>

#include "editor/EditorStrings.h"
#include "editor/LayerOptions.h"
#include "editor/ParameterBounds.h"
#include "editor/ui/PageControls.h"

CLayerPage::CLayerPage(PageSheet& sheet)
    : CLayerParmPage(sheet, kDialogId, "CLayerPage")
{
    AddControlTexts({{kThicknessLabel, "Layer thickness (w):"},
                     {kPermittivityLabel, "High-frequency dielectric permittivity (epshf):"}});
    m_thicknessLabel = MakeLabel(kThicknessLabel);
    m_permittivityLabel = MakeLabel(kPermittivityLabel);
    m_thickness = MakeEdit(kThicknessEdit);
    m_permittivity = MakeEdit(kPermittivityEdit);
    m_body->addWidget(m_thicknessLabel, 0, 0);
    m_body->addWidget(m_thickness, 0, 1);
    m_body->addWidget(new QLabel(Text(editor::ids::UnitMicrometre)), 0, 2);
    m_body->addWidget(m_permittivityLabel, 1, 0);
    m_body->addWidget(m_permittivity, 1, 1);
    m_body->setColumnStretch(3, 1);
    m_thickness->onKillFocus = [this] { OnThicknessKillFocus(); };
    m_permittivity->onKillFocus = [this] { OnPermittivityKillFocus(); };
}

void CLayerPage::ShowValues()
{
    ShowParameter(Layer(), kThickness, m_thicknessLabel, m_thickness);
    ShowParameter(Layer(), kPermittivity, m_permittivityLabel, m_permittivity);
}

// The old thickness is taken before the field is read, because reading stores the new number in
// the record. Invalid input or an equal number ends here, so merely passing through the field does
// not touch the rest of the system.
void CLayerPage::OnThicknessKillFocus()
{
    editor::SheetRecords& records = Records();
    const double old = records.NumberAt(Layer(), kThickness);
    editor::FieldPage page = FieldPage();
    // The bounds are dereferenced at once, so this parameter must have an entry in the bounds
    // table.
    editor::ReadParameterField(page, Layer(), kThickness, *m_thickness, *editor::ParameterBoundsOf(true, kThickness));
    if (records.m_inputInvalid || records.NumberAt(Layer(), kThickness) == old)
        return;
    editor::LayerThicknessChanged(records);
    m_sheet.InvalidatePage(PageSheet::ExternalParmsPage);
}

void CLayerPage::OnPermittivityKillFocus()
{
    editor::FieldPage page = FieldPage();
    editor::ReadParameterField(page, Layer(), kPermittivity, *m_permittivity,
                               *editor::ParameterBoundsOf(true, kPermittivity));
}

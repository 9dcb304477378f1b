#pragma once
// CXSetProperties: "X dataset properties" of the row selected in the X
// dataset dialog: its name, limits and number of values (user sets), the
// common largest number of points of its curves, and either staging the new
// limits in the dialog's grid or recalculating the set at once
// (graph/XDatasetProperties holds the rules).
#include "graph/XDatasetProperties.h"

#include <QDialog>

class CGraphView;
class CXSetDialog;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace frame {
class CEditDisable;
}

class CXSetProperties : public QDialog {
public:
    static constexpr int kNameId = 1191, kMinId = 1146, kMaxId = 1148, kCountId = 1196, kSameId = 1359,
                         kPointsId = 1197, kRecalculateId = 1216;

    CXSetProperties(CXSetDialog& parent, CGraphView& view, int32_t row);

    QLineEdit& field(int id) const;
    QCheckBox& sameAbscissas() const { return *m_same; }
    QCheckBox& recalculate() const { return *m_recalculate; }

    void OnSameAbscissas();
    void accept() override;

private:
    xdatasets::PropertyFields Fields() const;

    CXSetDialog& m_parent;
    CGraphView& m_view;
    int32_t m_row;
    xdatasets::PropertyFields m_opened;
    frame::CEditDisable* m_name;
    QLineEdit* m_min;
    QLineEdit* m_max;
    QLineEdit* m_count;
    QCheckBox* m_same;
    QLineEdit* m_points;
    QCheckBox* m_recalculate;
};

#pragma once
// CXSetProperties: "X dataset properties" of the row selected in the X
// dataset dialog: its name, limits and number of values (user sets), the
// common largest number of points of its curves, and either staging the new
// limits in the dialog's grid or recalculating the set at once
// (graph/XDatasetProperties holds the rules).
#include "graph/XDatasetProperties.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CGraphView;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace frame {
class CEditDisable;
}

// The rows of the X dataset dialog, as the properties of one of them read
// and change them.
class XSetRows {
public:
    virtual const xdatasets::SetTable& table() const = 0;
    virtual std::string numberFormat() const = 0;
    virtual void StageLimits(int32_t row, const std::optional<std::string>& min, const std::optional<std::string>& max,
                             const std::optional<std::string>& count) = 0;
    // False (with the message shown) when the memory cannot be had.
    virtual bool RegenerateSets(const std::vector<xdatasets::Regeneration>& plan) = 0;
    virtual void RefreshSystemSetRow(int32_t row) = 0;
    virtual void RenameSet(int32_t row, const std::string& name) = 0;

protected:
    ~XSetRows() = default;
};

class CXSetProperties : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4324;
    static constexpr int kNameId = 1191, kMinId = 1146, kMaxId = 1148, kCountId = 1196, kSameId = 1359,
                         kPointsId = 1197, kRecalculateId = 1216;

    CXSetProperties(QWidget* parent, XSetRows& rows, CGraphView& view, int32_t row);

    QLineEdit& field(int id) const;
    QCheckBox& sameAbscissas() const { return *m_same; }
    QCheckBox& recalculate() const { return *m_recalculate; }

    void OnSameAbscissas();
    void accept() override;

private:
    xdatasets::PropertyFields Fields() const;
    QLineEdit* RefusedField(xdatasets::PropertyField refused) const;

    XSetRows& m_rows;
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

/*
 * Passes a graph's changes on to its data table and does nothing while no table is registered. The
 * table pointer is cleared from either side: by Detach when the table goes, by CloseWithGraph when
 * the graph goes first. The calls that scroll to new curves compare against the graph's curve set,
 * so that set must already hold the change when they run.
 */
#include "graph/GraphTableLink.h"

#include "graph/NewCurvesInTable.h"

#include <utility>

void GraphTableLink::Detach(const GraphDataTable& table)
{
    // After CloseWithGraph the pointer is null, so a late Detach stops here and the stored table
    // record stays as it is.
    if (m_table != &table)
        return;
    m_table = nullptr;
    m_state.m_tableActive = 0;
    m_state.m_tableState.orderCounter = -1;
}

void GraphTableLink::CloseWithGraph()
{
    // The pointer is cleared before the call, so anything GraphClosing calls back here finds no
    // table.
    if (GraphDataTable* table = std::exchange(m_table, nullptr))
        table->GraphClosing();
}

bool GraphTableLink::Activate()
{
    if (!m_table)
        return false;
    m_table->ActivateTable();
    return true;
}

void GraphTableLink::ShowAllData(bool allData)
{
    if (m_table && allData)
        m_table->ShowAllData();
    else if (m_table)
        m_table->ShowPlottedDataOnly();
}

void GraphTableLink::Refill(int fitMode)
{
    if (m_table)
        m_table->RefillTable(fitMode);
}

void GraphTableLink::RefillIfAllData()
{
    // True only with a table open, so the pointer needs no check of its own.
    if (ListsAllData())
        m_table->RefillTable(1);
}

void GraphTableLink::StrokesRebuilt()
{
    if (m_table)
        m_table->StrokesRebuilt();
}

void GraphTableLink::ModelDataTaken(const frame::ModelDataTakeOver& update)
{
    if (m_table)
        m_table->ModelDataTaken(update);
}

void GraphTableLink::TitleChanged()
{
    if (m_table)
        m_table->UpdateTitle();
}

void GraphTableLink::ShowNewCurves(CurveKind kind, int32_t first, int32_t last)
{
    if (!m_table)
        return;
    if (const auto span = NewCurvesInTable(m_state.m_curves, kind, first, last, !m_table->allData()))
        m_table->ScrollToCurves(span->first, span->second);
}

void GraphTableLink::FollowModelFunctionChoice(const std::vector<int32_t>& shownBefore)
{
    if (!m_table)
        return;
    // If functions 3 and 5 were shown and only 3 is left, nothing new gives a span, but the lists
    // differ and a table of all data is refilled.
    if (const auto span = NewModelFunctionsInTable(m_state.m_curves, shownBefore, !m_table->allData()))
        m_table->ScrollToCurves(span->first, span->second);
    else if (m_table->allData() && m_state.m_curves.shownModelFunctions() != shownBefore)
        m_table->RefillTable(1);
}

void GraphTableLink::ScrollToCurves(CurveRef first, CurveRef last)
{
    if (m_table)
        m_table->ScrollToCurves(first, last);
}

void GraphTableLink::SelectCurveColumns(CurveRef curve)
{
    if (m_table)
        m_table->SelectCurveColumns(curve);
}

#pragma once
// A flat grid of square cells over a stretch of floor that a fighting mode uses to pick where its
// creature runs between two attacks: a random cell of the square ring round the target's cell, on
// the side that faces the creature and not right next to it. Grid-local x runs along the columns,
// y along the rows; z is ignored. The owning mode sets the two creatures and turns the chosen cell
// into a destination.

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCreatureBase;

class ovCreatureCombatGrid
{
public:
    // Candidates kept at most per calculation.
    static constexpr int32_t c_maxCandidates = 20;

    // The placement (its matrix marked stale), the size with z 0, the cell size from the counts, all
    // cells -1, no creatures; a radius of 0 or below counts as 1. Counts of 0 are outside the contract.
    ovCreatureCombatGrid(const mlTransform& placement, const mlVector3D& size, unsigned int columns,
                         unsigned int rows, int radius);

    // The creature's and the target's cells, then a cell of the ring round the target facing the
    // creature, at random; without one, a cell on the ring's span in the creature's row or column.
    // Both creatures must be set. Always true.
    bool CalculateNewMove();

    // The cell holding the world point; points outside the grid fall into the nearest border cell.
    int32_t CellOf(const mlVector3D& world) const;
    // The cell's centre in grid-local and in world coordinates.
    mlVector3D LocalCentre(int32_t cell) const;
    mlVector3D WorldCentre(int32_t cell) const;
    // The octant of an angle in [0, 2 pi): the first k with angle <= 22.5 + 45 k degrees; 0 above
    // 337.5 degrees.
    static int32_t Octant(float angle);

    const mlTransform& GetPlacement() const { return m_placement; }
    const mlVector3D& GetSize() const { return m_size; }
    const mlVector3D& GetCellSize() const { return m_cellSize; }
    uint32_t GetColumns() const { return m_columns; }
    uint32_t GetRows() const { return m_rows; }
    int32_t GetRadius() const { return m_radius; }
    int32_t GetTargetCell() const { return m_targetCell; }
    int32_t GetOriginCell() const { return m_originCell; }
    int32_t GetChosenCell() const { return m_chosenCell; }
    int32_t GetCreatureCell() const { return m_creatureCell; }
    // The candidates of the last calculation, in scan order.
    int32_t GetCandidateCount() const { return m_candidateCount; }
    int32_t GetCandidate(int32_t index) const { return m_candidates[index]; }

    // Written by the owning mode.
    ovCreatureBase* m_creature = nullptr;
    ovCreatureBase* m_target = nullptr;

private:
    // Appends the cells of one ring line that pass the tests.
    void ScanColumn(int32_t column, int32_t tr, int32_t cc, int32_t cr);
    void ScanRow(int32_t row, int32_t tc, int32_t cc, int32_t cr);
    void Consider(int32_t column, int32_t row, int32_t cc, int32_t cr);
    // The fallback when no ring cell qualifies.
    int32_t Fallback(int32_t tc, int32_t tr, int32_t cc, int32_t cr) const;

    mlTransform m_placement;
    mlVector3D m_size;
    mlVector3D m_cellSize;
    uint32_t m_columns;
    uint32_t m_rows;
    int32_t m_targetCell = -1;
    int32_t m_originCell = -1;
    int32_t m_chosenCell = -1;
    int32_t m_creatureCell = -1;
    int32_t m_radius;
    int32_t m_candidates[c_maxCandidates] = {};
    int32_t m_candidateCount = 0;
};

#pragma once
// A snapping list of entries: a list base that shows entries of type TItem through cells
// made from a template and kept in a pool, and the cell base they derive from. TContext
// is the state the list shares with all its cells (the selected index, a click callback).
//
// The visible range runs from 0 (one end) to 1 (the other). The entry at the scroller's
// position sits at `scrollOffset` of it and its neighbours `cellInterval` apart, so a
// list shows about 1 / cellInterval entries. Each shown cell hears its place in that
// range through updatePosition and poses itself there (an animation, for instance);
// cells whose place falls outside it are hidden and wait in the pool.
//
// The list advances its scroller every frame (see Scroller) and lays the cells out as
// the scroller moves, once the owner wires the scroller's onValueChanged to
// updatePosition.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Scroller.h"

namespace rl {

template <class TItem, class TContext>
class ScrollListCell : public Behaviour {
  public:
    // The entry this cell shows, -1 before it shows one.
    int index() const { return index_; }
    TContext* context() const { return context_; }

    // Once, after the cell is made and given its context.
    virtual void initialize() {}
    // Shows an entry.
    virtual void updateContent(const TItem& item) = 0;
    // Poses the cell at its place in the visible range (0..1).
    virtual void updatePosition(float position) = 0;

  private:
    template <class, class>
    friend class ScrollList;
    int index_ = -1;
    TContext* context_ = nullptr;
};

template <class TItem, class TContext>
class ScrollList : public Behaviour {
  public:
    using Cell = ScrollListCell<TItem, TContext>;

    float cellInterval = 0.25f;  // share of the visible range between neighbouring entries
    float scrollOffset = 0.5f;   // where in the range the entry at the position rests
    Ref<Scroller> scroller;      // advanced by the list every frame; may be empty

    TContext& context() { return context_; }
    const std::vector<TItem>& items() const { return items_; }
    // The cells made so far, shown or waiting.
    const std::vector<Ref<Cell>>& pool() const { return pool_; }
    float currentPosition() const { return currentPosition_; }

    void Update() override {
        if (Scroller* s = scroller.get())
            if (s->isActiveAndEnabled()) s->advance(rl::time().unscaledDeltaTime());
    }

  protected:
    // The template each cell is made from; its root carries the cell behaviour.
    virtual const Template* cellTemplate() const = 0;
    // The list's set-up, once, before it first shows entries.
    virtual void initialize() {}

    // Takes new entries and redraws every shown cell.
    void updateContents(std::vector<TItem> items) {
        ensureInitialized();
        items_ = std::move(items);
        layout(currentPosition_, true);
    }
    // Shows every shown cell's entry again (after the context changed).
    void refresh() { layout(currentPosition_, true); }
    // Lays the cells out for a scroller position (in entries).
    void updatePosition(float position) {
        ensureInitialized();
        layout(position, false);
    }

  private:
    void ensureInitialized() {
        if (initialized_) return;
        initialized_ = true;
        initialize();
    }

    Cell* makeCell() {
        const Template* source = cellTemplate();
        if (!source) {
            if (!warned_) log::error("ScrollList on " + gameObject().path() + ": no cell template");
            warned_ = true;
            return nullptr;
        }
        GameObject* object = engine().instantiate(*source, &transform());
        Cell* cell = object ? object->getComponentInChildren<Cell>() : nullptr;
        if (!cell) {
            if (!warned_)
                log::error("ScrollList on " + gameObject().path() + ": the cell template " +
                           source->name() + " carries no cell of this list");
            warned_ = true;
            if (object) engine().destroy(object);
            return nullptr;
        }
        cell->context_ = &context_;
        cell->initialize();
        pool_.emplace_back(cell);
        return cell;
    }

    void layout(float position, bool force) {
        if (!(cellInterval > 0) || !std::isfinite(position)) return;
        currentPosition_ = position;
        const float p = position - scrollOffset / cellInterval;
        const float first = std::ceil(p);
        const float firstPlace = (first - p) * cellInterval;
        // Enough cells to fill the range: one more whenever the last one ends inside it.
        while (!items_.empty() &&
               firstPlace + static_cast<float>(pool_.size()) * cellInterval <= 1 &&
               static_cast<int>(pool_.size()) < static_cast<int>(items_.size()) + 1)
            if (!makeCell()) break;
        std::erase_if(pool_, [](const Ref<Cell>& c) { return !c; });
        const int count = static_cast<int>(pool_.size());
        for (int k = 0; k < count; ++k) {
            const int index = static_cast<int>(first) + k;
            const float place = firstPlace + static_cast<float>(k) * cellInterval;
            // Each entry keeps to one cell of the pool while it stays in view.
            Cell* cell = pool_[static_cast<std::size_t>(((index % count) + count) % count)].get();
            if (index < 0 || index >= static_cast<int>(items_.size()) || place > 1) {
                cell->gameObject().setActive(false);
                continue;
            }
            cell->gameObject().setActive(true);
            if (force || cell->index_ != index) {
                cell->index_ = index;
                cell->updateContent(items_[static_cast<std::size_t>(index)]);
            }
            cell->updatePosition(place);
        }
    }

    TContext context_{};
    std::vector<TItem> items_;
    std::vector<Ref<Cell>> pool_;
    float currentPosition_ = 0;
    bool initialized_ = false;
    bool warned_ = false;
};

}  // namespace rl

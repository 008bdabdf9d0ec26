#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "foundation/typed_events.h"
#include "ui/curve.h"
#include "ui/tween.h"

namespace ui {
class Button;
class CenterOnChild;
class Grid;
class Panel;
class ScrollView;
class Table;
class Toggle;
class Widget;
}  // namespace ui

// Item views that carry soft masks, switched off away from the centre of a carousel.
class IMaskable {
 public:
  virtual ~IMaskable() = default;
  virtual void HideMasks() = 0;
  virtual void ShowMasks() = 0;
};

// The one fixed collation of names, the same on every machine: code points compared
// after a case fold (Latin and Greek/Cyrillic basic letters) and an Arabic key (the
// hamza forms of alef count as alef, taa marbuta as haa, alef maksura as yaa, and the
// short-vowel marks and tatweel are ignored); equal keys fall back to the plain text.
bool CultureNameLess(std::string_view a, std::string_view b);

// Pages a grid under a centre-on-child scroller with two arrow buttons and page dots.
class UI_GridMoveByButtons : public engine::Component {
 public:
  int32_t MaxPerPage = 1;
  engine::Ref<ui::Button> nextButton;
  engine::Ref<ui::Button> prevButton;
  engine::Ref<ui::Grid> grid;
  engine::Ref<ui::CenterOnChild> centerOnChild;
  bool disableArrowsOnScrolEnd = false;
  std::vector<engine::Ref<ui::Toggle>> tog_pagesDots;
  IntUE OnCenterChanged;

  void Awake() override;
  void Start() override;
  void Next();
  // Never pages to a negative index: from inside the first page it goes to child 0.
  void Prev();
  void UpdateButtons(engine::GameObject* centered);
  int32_t GetSelectedIndex() const;
  void UpdateDots(int32_t currentPageIndex);
  engine::GameObject* GetSelectedChild() const;
  void SelectBg(int32_t bgIndex);

 private:
  int ChildCount() const;
  int Page() const { return MaxPerPage > 0 ? MaxPerPage : 1; }
};

// Sizes its container to the lines of its grid.
class UI_GridResizer : public engine::Component {
 public:
  engine::Ref<ui::Grid> grid;
  engine::Ref<ui::Widget> widget;
  bool resizeY = true;
  engine::Vector2 paddingSize{0, 0};
  bool enableTween = false;
  float tweenDuration = 0.2f;
  float tweenDelay = 0;
  ui::AnimationCurve curve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);

  void Start() override;
  void Update() override;
  // The height the container should have now (a grid without a line limit is one line).
  int TargetHeight() const;

 private:
  ui::Tween _tween;
  int _tweenTarget = -1;
};

// Staggers the opening and closing animations of the items of a list.
class UI_GridStaggerTweener : public engine::Component {
 public:
  bool tweenOpen = true;
  float openStaggerDelay = 0.05f;
  float openOverallDelay = 0;
  bool tweenClose = true;
  float closeStaggerDelay = 0.05f;
  float closeOverallDelay = 0;
  std::vector<engine::Ref<engine::GameObject>> oldObjects;
  std::vector<engine::Ref<engine::GameObject>> newObjects;

  void GetAndTweenObjects();
  void CompareObjectsLists(const std::vector<engine::Ref<engine::GameObject>>& oldList,
                           const std::vector<engine::Ref<engine::GameObject>>& newList);
  void CloseAllTweens();
  void ClearObjectsLists();
  void PlayOpenTweens(const std::vector<engine::Ref<engine::GameObject>>& items);
  void PlayCloseTweens(const std::vector<engine::Ref<engine::GameObject>>& items);
  static void SortByNameAcending(std::vector<engine::Ref<engine::GameObject>>& list);
  static void SortByNameDecending(std::vector<engine::Ref<engine::GameObject>>& list);
  static void SortObjectsListByName(std::vector<engine::Ref<engine::GameObject>>& list,
                                    bool isDescending);

 private:
  std::vector<engine::Ref<engine::GameObject>> ActiveChildrenByName() const;
  void Play(const std::vector<engine::Ref<engine::GameObject>>& items, bool open);
};

// Lays its grid out every frame for a while.
class UI_GridFrameRepositioner : public engine::Component {
 public:
  engine::Ref<ui::Grid> grid;
  bool needsRepos = false;

  void Start() override;
  void Update() override;
  // A later call extends the time to its own end rather than being cut by the first.
  void FramesResposition(float delay);
};

// Chooses the grid's columns by the screen's shape.
class UI_AspectRatioColumnLimiter : public engine::Component {
 public:
  engine::Ref<ui::Grid> grid;
  float aspectRatio = 2.0f;
  int32_t wideColumnsNumber = 5;
  int32_t narrowColumnsNumber = 4;
  float screenRatio = 0;

  void Start() override;
  void Update() override;

 private:
  void Apply();
};

// Hides the soft masks of the items just outside the centred ones.
class UI_FixPanelClipMasks : public engine::Component {
 public:
  engine::Ref<ui::CenterOnChild> centerOnChild;
  engine::Ref<ui::Grid> grid;
  int32_t centerByThreshold = 0;

  void Start() override;
  void HandelNonAppearingMasks(engine::GameObject* go);
};

namespace Utilities::UI {

// Scales the items of a grid by their distance from a centre mark.
class CenterItemMagnifier : public engine::Component {
 public:
  engine::Ref<ui::Grid> g_items;
  engine::Ref<engine::Transform> midPivote;
  ui::AnimationCurve resizeCurve;

  void Update() override;
};

}  // namespace Utilities::UI

// Hides a panel while its object is outside the band between two marks.
class UI_AutoHideOnBoundries : public engine::Component {
 public:
  std::string pivoteLeftTagName = "tag_pivoteScrollLeft";
  std::string pivoteRightTagName = "tag_pivoteScrollRight";
  engine::Ref<ui::Panel> panelToHide;
  engine::Ref<engine::Transform> _pivoteLeft;
  engine::Ref<engine::Transform> _povoteRight;
  float _originalPanelAlpha = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
};

// Layout passes a moment later, after a list has been filled. The call is bound to the
// component it acts on, so it is dropped if that goes first.
namespace NGUIExtensions {
void ResetPositionAfterDelay(ui::ScrollView& scrollView, float delay);
void RepositionAfterDelay(ui::Grid& grid, float delay);
void RepositionAfterDelay(ui::Table& table, float delay);
}  // namespace NGUIExtensions

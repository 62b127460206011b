#pragma once
#include <deque>
#include <string>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "game/film/credit_line.h"

namespace crankels {

// The credits roll on its rectangle: it reads the credits file and starts its lines one after another from the
// template of each kind; when the last line has gone it reads the file again and starts over, until its scene is
// left. A file that cannot be read or is no well-formed XML is logged and rolls nothing.
class Credits : public Component {
  CRANKELS_COMPONENT(Credits)
 public:
  std::string creditsFile;  // below the content folder
  bool playOnAwake = true;
  int speed = 100;  // interface units a second
  float fadeTime = 1;
  TemplateRef singleColumnTemplate;
  TemplateRef twoColumnsTemplate;
  TemplateRef twoColumnsHeaderTemplate;
  TemplateRef doubleHeaderTemplate;
  TemplateRef imageTemplate;
  TemplateRef twoImagesTemplate;
  TemplateRef titleTemplate;
  TemplateRef subtitleTemplate;
  TemplateRef emptySpaceTemplate;

  bool started = false;
  std::deque<CreditLine> lines;  // still to show
  int height = 0;
  int count = 0;  // lines started or waiting that have not ended
  Event<Credits&> EndListeners;

  static Credits* GetInstance() { return instance_.get(); }

  // Reads the file and starts the roll; nothing while it rolls.
  void BeginCredits();
  void SpawnNext();
  // Starts the roll again from the file's first entry.
  void End(Credits& roll);
  // Counts a line off; the last one raises EndListeners.
  void CallbackDeleted();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  const TemplateRef& TemplateFor(CreditType type) const;

  static inline Handle<Credits> instance_;
  BOOST_DESCRIBE_CLASS(Credits, (),
                       (creditsFile, playOnAwake, speed, fadeTime, singleColumnTemplate, twoColumnsTemplate,
                        twoColumnsHeaderTemplate, doubleHeaderTemplate, imageTemplate, twoImagesTemplate, titleTemplate,
                        subtitleTemplate, emptySpaceTemplate, BeginCredits),
                       (), ())
};

}  // namespace crankels

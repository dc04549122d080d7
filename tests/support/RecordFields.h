#pragma once

// The twelve geometry fields of a tracking record as one value that tests compare and print.

#include <fitwell/model/ObjectSizePosTracking.h>

#include <ostream>

namespace fitwell::support {

// Field order as declared, so that designated initialisers name only the fields that are not 0.
struct RecordFields {
  Twips last_known_width = 0;
  Twips last_known_height = 0;
  Twips last_known_top = 0;
  Twips last_known_left = 0;
  Twips current_left = 0;
  Twips current_top = 0;
  Twips current_width = 0;
  Twips current_height = 0;
  Twips height_change = 0;
  Twips width_change = 0;
  Twips top_change = 0;
  Twips left_change = 0;

  friend bool operator==(const RecordFields&, const RecordFields&) = default;
  friend std::ostream& operator<<(std::ostream& out, const RecordFields& f) {
    return out << "{LastKnown W" << f.last_known_width << " H" << f.last_known_height << " T"
               << f.last_known_top << " L" << f.last_known_left << "; Current L" << f.current_left
               << " T" << f.current_top << " W" << f.current_width << " H" << f.current_height
               << "; Change H" << f.height_change << " W" << f.width_change << " T" << f.top_change
               << " L" << f.left_change << "}";
  }
};

inline RecordFields FieldsOf(const ObjectSizePosTracking& record) {
  return {record.LastKnownWidth(), record.LastKnownHeight(), record.LastKnownTop(),
          record.LastKnownLeft(),  record.CurrentLeft(),     record.CurrentTop(),
          record.CurrentWidth(),   record.CurrentHeight(),   record.HeightChange(),
          record.WidthChange(),    record.TopChange(),       record.LeftChange()};
}

}  // namespace fitwell::support

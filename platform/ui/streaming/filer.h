// TFiler: what TPersistent::DefineProperties sees of the form reader and writer, so
// that a class can store data that is not a published property ("ColWidths").
#pragma once

#include <functional>
#include <string>

#include "rtl/classes.h"

namespace ui {

class TComponent;
class TReader;
class TWriter;

class TFiler {
 public:
  using TReaderProc = std::function<void(TReader&)>;
  using TWriterProc = std::function<void(TWriter&)>;
  using TStreamProc = std::function<void(rtl::TStream&)>;

  virtual ~TFiler() = default;
  // A property stored as one value (or a list) written by writeData when hasData is
  // true, and read back by readData.
  virtual void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                              bool hasData) = 0;
  // A property stored as binary data: writeData fills a stream, readData gets one
  // positioned at the data's start.
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;
  // The component at the top of what is read or written.
  TComponent* Root() const { return root_; }

 protected:
  TComponent* root_ = nullptr;
};

}  // namespace ui

// BaseData: the root of the host's plug-in object classes.
//
// Objects handed to the host are made with HostNew and owned by the host from
// then on; it ends them through this virtual destructor, which is why every
// plug-in object class starts with it. Single inheritance only: the host
// gives back the memory at the object's BaseData address.
#pragma once

class BaseData {
 public:
  BaseData() = default;
  virtual ~BaseData() = default;
  BaseData(const BaseData&) = delete;
  BaseData& operator=(const BaseData&) = delete;
};
